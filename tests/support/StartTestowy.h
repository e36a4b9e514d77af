// Test support: the program's start-up around one test, as its windows need
// it: the folders in a scratch folder of the test's own, the application
// constants and the main-window module initialised, and message boxes
// answered from the test's script; all undone in reverse order.
#pragma once

#include "FolderyTestowe.h"
#include "core/MainTenvik2kModule.h"
#include "framework/MyApplication.h"
#include "platform/AppConsts.h"

#include <QString>
#include <QTemporaryDir>

class TStartTestowy
{
public:
    TStartTestowy()
    {
        UstawFolderyTestowe(FKatalog.path());
        InitAppConsts();
        InitMainTenvik2kModule();
        TMessageBoxScript::Begin();
    }
    ~TStartTestowy()
    {
        TMessageBoxScript::End();
        FinalizeMainTenvik2kModule();
        FinalizeAppConsts();
    }
    TStartTestowy(const TStartTestowy&) = delete;
    TStartTestowy& operator=(const TStartTestowy&) = delete;

    // The test's scratch folder.
    QString Katalog() const { return FKatalog.path(); }

private:
    QTemporaryDir FKatalog;
};
