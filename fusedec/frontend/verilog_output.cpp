// The module of the device in effect, from the logic its fuses put in
// effect and the names the header gave its pins.
#include "fusedec/frontend/verilog_output.h"

#include "fusedec/frontend/device_pins.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/verilog_module.h"

std::string verilog_text;

void make_verilog_module(const char* input_name, const char* output_name, bool inout)
{
    if (!fuse_device)
        report_msg(SEV_FATAL, "--verilog needs a device: name it with --device=NAME (a map of 2048 bytes is a "
                              "PAL16L8's)");
    verilog_request request;
    request.module_name = module_name_of(output_name ? output_name : input_name);
    request.input_name = input_name;
    request.version = FUSEKIT_VERSION;
    request.pin_names = pin_names;
    request.inout = inout;
    verilog_module module;
    std::string error = write_verilog_module(fuse_logic, request, &module);
    if (!error.empty())
        report_msg(SEV_FATAL, "Can't write a Verilog module: %s", error.c_str());
    verilog_text = module.text;
}
