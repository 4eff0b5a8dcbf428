#pragma once

#include <QString>
#include <limits>
#include <vector>

// The calculator's arithmetic: decimal rounding, the floor of the minimum
// payment percentage, the month-by-month payoff schedule and the texts of its
// summary. Everything here is a pure function of its inputs; the calculator
// frame reads its controls, calls these and shows the results.

// 80-bit extended precision: every amount and rate of the calculator.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
    "the schedule's figures depend on the 64-bit significand of extended precision");

// x rounded to 18 significant digits (ties to even), then at the k-th
// significant digit, k = min(integer digits + d, p), half away from zero;
// returns the extended value nearest to that decimal number.
Extended RoundDecimal(Extended x, int p, int d);

inline constexpr Extended MinimumPaymentFloor = 15.0L;
inline constexpr Extended MinimumPrincipalRate = 0.002L;

// The lowest minimum payment percentage (one decimal) whose payment covers the
// month's interest plus MinimumPrincipalRate of the balance and is at least
// MinimumPaymentFloor. 0 for a zero balance.
Extended MinPmtPctFloor(Extended balance, Extended apr);

// One month of the schedule, as the grid and the report show it.
struct ScheduleRow
{
    int Pmt = 0;
    double Balance = 0;
    double Payment = 0;
    double Interest = 0;
    double Principal = 0;
    double NewBalance = 0;
};

struct ScheduleInputs
{
    Extended Balance = 0;
    Extended APR = 0;
    Extended MinPmtPct = 0;
    int ExtraMoney = 0;
    bool ConstantPayment = false;
    Extended AbsoluteMinimumPayment = 15.0L;
};

struct Schedule
{
    std::vector<ScheduleRow> Rows;
    // Whether any month ran; MonthlyPayment is meaningful only then.
    bool HasMonths = false;
    Extended MonthlyPayment = 0;
    Extended TotalInterest = 0;
    int Months = 0;
    // False when a month's payment did not exceed its interest, so the balance
    // could never reach zero; the rows then stop before that month. Inputs at
    // or above the percentage floor always pay off.
    bool PaysOff = true;
};

// Builds the schedule: the percentage payment each month (or the constant
// payment fixed from the opening balance), plus the extra money, at least the
// absolute minimum, at most balance plus interest.
Schedule BuildSchedule(const ScheduleInputs &in);

// "15 Yrs 5 Mos", "1 Yr 1 Mo", "0 Mos".
QString PayoffText(int months);

// The summary number format: value rounded as RoundDecimal does at the given
// decimals, with the user's thousands separator and decimal point.
QString FormatNumber(Extended value, int decimals);
