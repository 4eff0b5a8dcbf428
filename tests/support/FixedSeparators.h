#pragma once

#include "platform/format/NumberFormat.h"

#include <gtest/gtest.h>

// English separators for the test, so expected texts do not depend on the
// machine; the system's are put back afterwards.
class FixedSeparators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = CurrentNumberSeparators();
        SetNumberSeparators({ QStringLiteral(","), QStringLiteral(".") });
    }
    void TearDown() override { SetNumberSeparators(saved); }

    NumberSeparators saved;
};
