/*
 * Loan arithmetic for the calculator, done in decimal steps: each rate and amount goes through
 * RoundDecimal, so cents and percentages come out as a decimal calculator would give them.
 * MinPmtPctFloor gives the lowest percentage the form accepts. BuildSchedule walks the balance
 * month by month into rows and totals. PayoffText and FormatNumber turn those totals into summary
 * text. The functions share no state.
 */
#include "calculator/Amortization.h"

#include "platform/format/NumberFormat.h"

Extended RoundDecimal(Extended x, int p, int d)
{
    return DecimalToExtended(RoundedDecimal(x, p, d));
}

Extended MinPmtPctFloor(Extended balance, Extended apr)
{
    // A zero balance would divide by zero below, so it sets no floor and returns 0.
    if (balance == 0)
        return 0;
    if (apr == 0)
        return RoundDecimal(MinimumPaymentFloor * 100 / balance, 18, 1);
    Extended monthlyRate = RoundDecimal(apr / 1200, 18, 7);
    monthlyRate = monthlyRate + MinimumPrincipalRate;
    // Example: 2100 at 17.9% gives a rate near 0.0149167 + 0.002 and a payment near 35.53, which
    // rounds to a floor of 1.7 at one decimal.
    Extended payment = RoundDecimal(balance * monthlyRate, 18, 7);
    if (payment < MinimumPaymentFloor)
        payment = 15;
    return RoundDecimal(payment * 100 / balance, 18, 1);
}

Schedule BuildSchedule(const ScheduleInputs &in)
{
    Schedule out;
    // Both rates are rounded with 7 as the decimals argument, so every month repeats the same
    // decimal steps.
    const Extended rate = RoundDecimal(in.MinPmtPct / 100, 18, 7);
    const Extended monthlyRate = RoundDecimal(in.APR / 1200, 18, 7);
    Extended balance = in.Balance;
    // Fixed once from the opening balance: 2100 at 2.5% gives 52.5, which rounds half away from
    // zero to 53.
    const Extended constantPayment = RoundDecimal(balance * rate, 18, 0);

    int month = 0;
    Extended totalInterest = 0;
    while (balance > 0) {
        // The balance carried over from the last month is unrounded, so it is brought back to
        // cents here before it earns interest.
        balance = RoundDecimal(balance, 18, 2);
        const Extended interest = RoundDecimal(balance * monthlyRate, 18, 2);
        Extended payment = RoundDecimal(balance * rate, 18, 0);
        if (in.ConstantPayment)
            payment = constantPayment;
        if (in.ExtraMoney > 0)
            payment = payment + in.ExtraMoney;
        // The absolute minimum is applied after the extra money is added, so the sum is raised
        // only if it is still below that minimum.
        if (payment < in.AbsoluteMinimumPayment)
            payment = in.AbsoluteMinimumPayment;
        // The cap ends the schedule; its sum stays unrounded so that the last
        // new balance is exactly zero.
        if (payment > balance + interest)
            payment = balance + interest;
        else if (payment <= interest) {
            // Only reachable below the percentage floor: the balance would
            // never fall, and the loop would run until memory runs out.
            out.PaysOff = false;
            break;
        }
        // Months are counted only when they produce a row, so after the break Months equals the
        // number of rows written.
        ++month;
        if (month == 1) {
            out.HasMonths = true;
            out.MonthlyPayment = payment;
        }
        const Extended principal = RoundDecimal(payment - interest, 18, 2);
        // Left unrounded here; the next pass rounds it at the top of the loop.
        const Extended newBalance = (balance + interest) - payment;
        out.Rows.push_back(ScheduleRow { month, static_cast<double>(balance),
            static_cast<double>(payment), static_cast<double>(interest),
            static_cast<double>(principal), static_cast<double>(newBalance) });
        balance = newBalance;
        // The total sums the rounded monthly interest, so it matches the sum of the Interest
        // column.
        totalInterest = totalInterest + interest;
    }
    out.Months = month;
    out.TotalInterest = totalInterest;
    return out;
}

QString PayoffText(int months)
{
    // 185 months give 15 and 5, hence "15 Yrs 5 Mos"; 12 months give "1 Yr 0 Mos"; under a year
    // the years part is left out.
    const int years = months / 12;
    const int rest = months % 12;
    QString text;
    if (years == 1)
        text = QStringLiteral("1 Yr ");
    else if (years != 0)
        text = FormatNumber(years, 0) + QStringLiteral(" Yrs ");
    if (rest == 0)
        text += QStringLiteral("0 Mos");
    else if (rest == 1)
        text += QStringLiteral("1 Mo");
    else
        text += QString::number(rest) + QStringLiteral(" Mos");
    return text;
}

QString FormatNumber(Extended value, int decimals)
{
    // Decimals of 2 give "#,##0.00"; zero or negative decimals give whole numbers.
    QString format = QStringLiteral("#,##0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return FormatFloat(format, value);
}
