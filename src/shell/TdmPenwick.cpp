#include "shell/TdmPenwick.h"

TdmPenwick *dmPenwick = nullptr;

TdmPenwick::TdmPenwick(const QString &settingsFileName, QObject *parent)
    : QObject(parent)
    , RzRegIniFile1(settingsFileName)
{
    setObjectName(QStringLiteral("dmPenwick"));
}

TdmPenwick::~TdmPenwick() = default;

void TdmPenwick::DataModuleCreate()
{
}

void TdmPenwick::DataModuleDestroy()
{
}
