#pragma once

#include <QString>

// The maker's web site: one host for every address the program opens and for
// the printed and shown web address. Under the reserved ".example" domain.
inline const QString MakerWebHost = QStringLiteral("www.penwick.example");

// The pages the main window opens in the default browser.
enum TWebPageKind { wpAboutUs, wpCreditScoreCalculator, wpDebtReductionSoftware };

// "http://" + the maker's host + the page's path.
QString WebPageAddress(TWebPageKind kind);

// "http://" + the maker's host + `pathAndQuery` (which may start with "?" or "/").
QString MakerAddress(const QString &pathAndQuery);
