// The --rom run: from the command line's words to proven equations.
#include "fusedec/frontend/rom_run.h"

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"

rom_run rom_reading;

void read_rom_run(const char* wiring_text, const char* image_name, const char* low_name)
{
    if (!fuse_device)
        report_msg(SEV_FATAL, "--rom needs --device=NAME: the device the chip is");
    rom_run& run = rom_reading;
    run.active = true;
    std::string problem = parse_rom_wiring(wiring_text, &run.wiring);
    if (!problem.empty())
        report_msg(SEV_FATAL, "%s", problem.c_str());
    // The wiring's pins are checked before either image is read.
    problem = plan_rom_reading(*fuse_device, run.wiring, false, &run.plan);
    if (!problem.empty())
        report_msg(SEV_FATAL, "%s", problem.c_str());
    rom_tables tables;
    problem = read_rom_tables(image_name, low_name, static_cast<int>(run.wiring.address_pins.size()),
                              static_cast<int>(run.wiring.data_pins.size()), &tables);
    if (!problem.empty())
        report_msg(SEV_FATAL, "%s", problem.c_str());
    if (rom_has_undriven(tables)) {
        problem = plan_rom_reading(*fuse_device, run.wiring, true, &run.plan);
        if (!problem.empty())
            report_msg(SEV_FATAL, "%s", problem.c_str());
    }
    problem = find_rom_equations(run.wiring, run.plan, tables, &run.pins);
    if (problem.empty())
        problem = prove_rom_equations(run.wiring, tables, run.pins);
    if (!problem.empty())
        report_msg(SEV_FATAL, "%s: %s", image_name, problem.c_str());
}
