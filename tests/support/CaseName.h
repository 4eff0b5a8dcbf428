#pragma once

#include <gtest/gtest.h>
#include <string>

// Names a parameterised case after its `name` field.
struct CaseName
{
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param> &param) const
    {
        return param.param.name;
    }
};
