// The error check of the library's tests: a statement must raise the library's exception with a code.
#pragma once

#include <gtest/gtest.h>

#include "mz8suite/mz8error.h"

// Expects STATEMENT to raise EMZ8EXCEPTION with CODE.
#define EXPECT_MZ_ERROR(statement, code)                      \
  do {                                                        \
    bool raised_ = false;                                     \
    try {                                                     \
      statement;                                              \
    } catch (const EMZ8EXCEPTION& e_) {                       \
      raised_ = true;                                         \
      EXPECT_EQ(e_.MZERRORCODE, MZRESULT(code)) << e_.what(); \
    }                                                         \
    EXPECT_TRUE(raised_) << "no exception from " #statement;  \
  } while (0)
