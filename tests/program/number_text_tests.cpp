// The program's two number forms, at the edges where a digit is added or
// dropped and where a reading stops: the form the usage record and the
// reports carry, and the reading of a count or of -S's three characters.
#include "program/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelpo {
namespace {

struct Written {
  double value;
  const char* text;
};

TEST(NumberToText, ABlankOrMinusAndTheShortestDigits) {
  for (const Written& c : {
           Written{0, " 0"},
           Written{-0.0, " 0"},  // no minus sign on a zero
           Written{9, " 9"},
           Written{10, " 10"},
           Written{99, " 99"},
           Written{100, " 100"},
           Written{9999999, " 9999999"},
           Written{10000000, " 10000000"},
           Written{-1, "-1"},
           Written{-10, "-10"},
           Written{0.5, " 0.5"},
           Written{-2.5, "-2.5"},
           Written{0.1, " 0.1"},
           Written{1e-7, " 0.0000001"},  // no exponent, however small
           Written{1e21, " 1000000000000000000000"},
           Written{123456789012345678.0, " 123456789012345680"},
       }) {
    EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
  }
}

struct Read {
  const char* text;
  double value;
};

TEST(NumberValue, TheLongestLeadingNumberOrZero) {
  for (const Read& c : {
           Read{" 9", 9},
           Read{" 10", 10},
           Read{"09", 9},
           Read{"  7", 7},
           Read{"+5", 5},
           Read{"-5", -5},
           Read{"5-", 5},
           Read{"1.2.3", 1.2},
           Read{".5", 0.5},
           Read{"5.", 5},
           Read{"1e5", 1},  // no exponent
           Read{"12ab", 12},
           Read{"", 0},
           Read{"-", 0},
           Read{".", 0},
           Read{"-.", 0},
           Read{"x1", 0},
           Read{"\t1", 0},  // only blanks are skipped
           Read{"- 1", 0},  // the sign touches the digits
           Read{" 9999999", 9999999},
       }) {
    EXPECT_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// Every count the usage record can hold reads back as written.
TEST(NumberText, ACountReadsBackAsWritten) {
  for (const double count : {0.0, 1.0, 9.0, 10.0, 99.0, 100.0, 999.0, 1000.0, 9999999.0, 10000000.0}) {
    EXPECT_EQ(NumberValue(NumberToText(count)), count);
    EXPECT_EQ(NumberValue(NumberToText(count) + "junk"), count);
  }
}

}  // namespace
}  // namespace kelpo
