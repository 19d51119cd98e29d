// The six language modules as test parameters; the name goes into each test's name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct LanguageParam {
    const char* name;
    int index;  // in the program's language table
};

inline constexpr LanguageParam kLanguageParams[] = {{"English", 0},    {"French", 1},  {"Spanish", 2},
                                                    {"Portuguese", 3}, {"Italian", 4}, {"German", 5}};

inline void PrintTo(const LanguageParam& param, std::ostream* os) { *os << param.name; }
inline std::string LanguageParamName(const ::testing::TestParamInfo<LanguageParam>& info) { return info.param.name; }
