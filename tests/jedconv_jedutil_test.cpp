// jedconv against a peer, MAME's jedutil (Debian package mame-tools), run as
// a program: for every test map, jedutil shows the same equations for
// jedconv's PAL16L8 file and its GAL16V8 file, those equations are the ones
// fusedec prints with examples/pal16l8_pins.h, and the JEDEC files jedutil
// writes read back to the same map. Skipped where jedutil is not installed.
#include "tests/jedconv_designs.h"
#include "tests/jedutil_peer.h"
#include "tests/program_runner.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string JEDCONV = JEDCONV_PATH;
const std::string FUSEDEC = FUSEDEC_PATH;

// A product term as a set of literals: a pin number, negative when complemented.
using product = std::multiset<int>;

// The equations of one output pin: its enable term (empty with vcc) and products.
struct output_equations {
    bool enabled_always = false;
    product enable;
    std::multiset<product> products;
};
using equation_set = std::map<int, output_equations>;

// Reads one literal: "i2", "/o18" (jedutil) or "PIN2", "~PIN18" (fusedec with
// the pin header); 0 when it is neither.
int literal(std::string word)
{
    int sign = 1;
    if (!word.empty() && (word[0] == '/' || word[0] == '~')) {
        sign = -1;
        word = word.substr(1);
    }
    size_t digits = word.rfind("PIN", 0) == 0 ? 3 : (!word.empty() && (word[0] == 'i' || word[0] == 'o')) ? 1 : 0;
    if (digits == 0 || digits == word.size() || word.find_first_not_of("0123456789", digits) != std::string::npos)
        return 0;
    return sign * std::stoi(word.substr(digits));
}

// The literals of one product, words separated by blanks and "&".
product read_product(const std::string& text, bool* readable)
{
    product literals;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "&")
            continue;
        int pin = literal(word);
        if (pin == 0)
            *readable = false;
        literals.insert(pin);
    }
    return literals;
}

// The equations that jedutil -view prints after "Equations:": "/o19 = a & b +"
// with further products on indented lines, and "o19.oe = vcc" or a product.
equation_set read_jedutil_view(const std::string& text, std::string* unread)
{
    equation_set equations;
    std::istringstream lines(text.substr(text.find("Equations:") + 10));
    std::string line;
    int pin = 0;
    std::string sum;
    bool continued = false;
    while (std::getline(lines, line)) {
        bool readable = true;
        if (continued) {
            sum += " " + line;
        } else if (line.rfind("/o", 0) == 0 && line.find(" = ") != std::string::npos) {
            pin = std::stoi(line.substr(2));
            equations[pin];
            sum = line.substr(line.find(" = ") + 3);
        } else if (line.rfind("o", 0) == 0 && line.find(".oe = ") != std::string::npos) {
            std::string enable = line.substr(line.find(".oe = ") + 6);
            output_equations& output = equations[std::stoi(line.substr(1))];
            if (enable == "vcc")
                output.enabled_always = true;
            else
                output.enable = read_product(enable, &readable);
            continue;
        } else if (!line.empty()) {
            *unread += line + "\n";
            continue;
        } else {
            continue;
        }
        continued = sum.size() >= 2 && sum.compare(sum.size() - 2, 2, " +") == 0;
        if (continued)
            continue;
        std::istringstream products(sum);
        std::string one;
        while (std::getline(products, one, '+'))
            if (one.find_first_not_of(' ') != std::string::npos)
                equations[pin].products.insert(read_product(one, &readable));
        if (!readable)
            *unread += sum + "\n";
    }
    return equations;
}

bool contradictory(const product& literals)
{
    for (int pin : literals)
        if (literals.count(-pin))
            return true;
    return false;
}

// Whether the enable term of output o of a fuse map can never be true: every
// fuse present, or an input present in both forms.
bool enable_never_true(const std::string& map, int output)
{
    for (int input = 0; input < 16; ++input)
        if (map[fuse_index(output, 0, input, 0)] && map[fuse_index(output, 0, input, 1)])
            return true;
    return false;
}

// The equations jedutil must show for a map, from fusedec's text of it with
// the pin names. jedutil leaves out what no pin ever sees: an output whose
// enable is never true, and products that are never true (an input in both
// forms) or always true (no fuse present; fusedec's "= true"). fusedec shows
// a constant enable only when no product is live, so whether a hidden one is
// always true or never true is read from the map.
equation_set expected_view(const std::string& fusedec_text, const std::string& map, std::string* unread)
{
    equation_set equations;
    std::istringstream lines(fusedec_text);
    std::string line;
    std::getline(lines, line);  // the include line
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        size_t equals = line.find(" = ");
        std::string left = line.substr(0, equals), right = line.substr(equals + 3);
        bool is_enable = left.size() > 3 && left.compare(left.size() - 3, 3, " cs") == 0;
        int pin = literal(is_enable ? left.substr(0, left.size() - 3) : left);
        bool readable = pin > 0 && equals != std::string::npos;
        output_equations& output = equations[pin];
        if (right == "true" || right == "false") {
            output.enabled_always = is_enable && right == "true";
        } else {
            product literals = read_product(right, &readable);
            if (is_enable)
                output.enable = literals;
            else if (!contradictory(literals))
                output.products.insert(literals);
        }
        if (!readable)
            *unread += line + "\n";
    }
    for (int output = 0; output < 8; ++output) {
        int pin = 19 - output;
        if (enable_never_true(map, output))
            equations.erase(pin);
        else if (equations[pin].enable.empty())
            equations[pin].enabled_always = true;
    }
    return equations;
}

std::string shown(const equation_set& equations)
{
    std::ostringstream text;
    for (const auto& output : equations) {
        text << output.first << ": oe";
        if (output.second.enabled_always)
            text << " vcc";
        for (int pin : output.second.enable)
            text << " " << pin;
        for (const product& one : output.second.products) {
            text << " |";
            for (int pin : one)
                text << " " << pin;
        }
        text << "\n";
    }
    return text.str();
}

class JedconvWithJedutil : public ::testing::TestWithParam<test_design> {
protected:
    void SetUp() override
    {
        jedutil = find_jedutil();
        if (jedutil.empty())
            GTEST_SKIP() << JEDUTIL_MISSING;
        dir.write("map.bin", GetParam().map);
        ASSERT_EQ(0, run_program(JEDCONV, {"map.bin", "pal.jed"}, dir.path()).status);
        ASSERT_EQ(0, run_program(JEDCONV, {"-g", "map.bin", "gal.jed"}, dir.path()).status);
    }

    // jedutil's run, its status checked.
    std::string run_jedutil(const std::vector<std::string>& args)
    {
        run_result run = run_program(jedutil, args, dir.path());
        EXPECT_EQ(0, run.status) << ::testing::PrintToString(args) << ": " << run.output << run.errors;
        return run.output;
    }

    std::string jedutil;
    scratch_dir dir;
};

TEST_P(JedconvWithJedutil, ShowsTheEquationsFusedecPrints)
{
    std::string pal_view = run_jedutil({"-view", "pal.jed", "PAL16L8"});
    std::string gal_view = run_jedutil({"-view", "gal.jed", "GAL16V8"});
    ASSERT_NE(std::string::npos, pal_view.find("Equations:")) << pal_view;
    ASSERT_NE(std::string::npos, gal_view.find("Equations:")) << gal_view;
    EXPECT_EQ(pal_view.substr(pal_view.find("Equations:")), gal_view.substr(gal_view.find("Equations:")));

    dir.write("pal16l8_pins.h", [] {
        std::ifstream header(SOURCE_DIR "/examples/pal16l8_pins.h");
        std::ostringstream text;
        text << header.rdbuf();
        return text.str();
    }());
    run_result decoded = run_program(FUSEDEC, {"-pal16l8_pins.h", "map.bin"}, dir.path());
    ASSERT_EQ(0, decoded.status) << decoded.output;
    std::string unread;
    equation_set seen = read_jedutil_view(pal_view, &unread);
    equation_set expected = expected_view(decoded.output, GetParam().map, &unread);
    EXPECT_EQ("", unread) << "lines that could not be read";
    EXPECT_EQ(shown(expected), shown(seen)) << pal_view << "\n" << decoded.output;
}

TEST_P(JedconvWithJedutil, FilesJedutilWritesReadBackToTheMap)
{
    for (const char* device : {"pal", "gal"}) {
        std::string name = device;
        run_jedutil({"-convert", name + ".jed", name + ".jedutil-bin"});
        run_jedutil({"-convert", name + ".jedutil-bin", name + "-jedutil.jed"});
        run_result run = run_program(JEDCONV, {name + "-jedutil.jed", name + "-back.bin"}, dir.path());
        EXPECT_EQ(0, run.status) << name << ": " << run.errors;
        EXPECT_EQ(GetParam().map, dir.read(name + "-back.bin")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, JedconvWithJedutil, ::testing::ValuesIn(test_designs()),
                         [](const ::testing::TestParamInfo<test_design>& info) { return info.param.name; });

}  // namespace
