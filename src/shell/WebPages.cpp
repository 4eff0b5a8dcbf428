#include "shell/WebPages.h"

QString MakerAddress(const QString &pathAndQuery)
{
    return QStringLiteral("http://") + MakerWebHost + pathAndQuery;
}

QString WebPageAddress(TWebPageKind kind)
{
    switch (kind) {
    case wpAboutUs:
        return MakerAddress(QStringLiteral("/about-us.asp?pnk"));
    case wpCreditScoreCalculator:
        return MakerAddress(QStringLiteral("/credit-score-calculator.asp"));
    case wpDebtReductionSoftware:
        return MakerAddress(QStringLiteral("/marrowby-standard.asp"));
    }
    // Reached only for a value outside the enum, and the caller then gets an empty address.
    return QString();
}
