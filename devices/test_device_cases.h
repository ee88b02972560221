// The devices and modes the tests of the GAL replacement run through, with
// the mode of the GAL each one's replacement is in, for the tests of the
// writer and of jedconv -g to share one list.
#pragma once

#include <string>
#include <vector>

struct device_case {
    std::string device;
    std::string mode;      // of the design, "" for a device of one mode
    std::string gal_mode;  // the mode of the GAL written; "" where it depends on the design
};

// The devices a GAL16V8 replaces.
inline std::vector<device_case> gal16v8_cases()
{
    return {{"PAL16L8", "", "complex"},       {"PAL16R4", "", "registered"},   {"PAL16R6", "", "registered"},
            {"PAL16R8", "", "registered"},    {"PAL16P8", "", "complex"},      {"PAL16RP4", "", "registered"},
            {"PAL16RP6", "", "registered"},   {"PAL16RP8", "", "registered"},  {"PAL10L8", "", "simple"},
            {"PAL12L6", "", "simple"},        {"PAL14L4", "", "simple"},       {"PAL16L2", "", "simple"},
            {"PAL10H8", "", "simple"},        {"PAL12H6", "", "simple"},       {"PAL14H4", "", "simple"},
            {"PAL16H2", "", "simple"},        {"PAL10P8", "", "simple"},       {"PAL12P6", "", "simple"},
            {"PAL14P4", "", "simple"},        {"PAL16P2", "", "simple"},       {"PAL16C1", "", "simple"},
            {"GAL16V8", "simple", "simple"},  {"GAL16V8", "complex", ""},      {"GAL16V8", "registered", ""},
            {"PALCE16V8", "simple", "simple"}, {"PALCE16V8", "complex", ""},   {"PALCE16V8", "registered", ""}};
}

// Every device with a replacement: those of a GAL16V8, then the 24-pin ones.
inline std::vector<device_case> every_device_case()
{
    std::vector<device_case> cases = gal16v8_cases();
    std::vector<device_case> wider = {
        {"PAL20L8", "", "complex"},       {"PAL20R4", "", "registered"},  {"PAL20R6", "", "registered"},
        {"PAL20R8", "", "registered"},    {"PAL14L8", "", "simple"},      {"PAL16L6", "", "simple"},
        {"PAL18L4", "", "simple"},        {"PAL20L2", "", "simple"},      {"PAL14H8", "", "simple"},
        {"PAL16H6", "", "simple"},        {"PAL18H4", "", "simple"},      {"GAL20V8", "simple", "simple"},
        {"GAL20V8", "complex", ""},       {"GAL20V8", "registered", ""},  {"PALCE20V8", "registered", ""},
        {"PAL22V10", "", ""},             {"PALCE22V10", "", ""},         {"GAL22V10", "", ""},
        {"ATF22V10", "", ""}};
    cases.insert(cases.end(), wider.begin(), wider.end());
    return cases;
}
