#pragma once

#include "app/Startora.h"
#include "core/ErrorReport.h"
#include "core/OsServices.h"
#include "core/Shell.h"
#include "launch/EmbeddedEngine.h"
#include "ui/SkinMessageBox.h"
#include "ui/Skins.h"
#include "ui/TMain_Form.h"
#include "update/UpdateSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Records what the launcher hands to the desktop; takes every request unless told to refuse.
class RecordingShell : public Shell
{
public:
    bool open(const QString& target) override
    {
        opened << target;
        return !refuse;
    }
    QStringList opened;
    bool refuse = false;
};

// A launcher run against a temporary program folder: its own list and settings
// files, an engine file of its own, no update server, and recorders in place of
// the message boxes, the error report and the desktop.
class MainFixture
{
public:
    MainFixture()
    {
        folder = dir.path() + u'/';
        OsServices::setProgramFolderOverride(dir.path());
        // Nothing listens there: the version check fails at once, offline.
        UpdateSettings::setUpdateBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
        ErrorReport::setSink([this](const QString&, const QString& text) { reports << text; });
        SkinMessageBox::setResponder([this](SkinMessageBox& box) {
            messages << box.windowTitle() + QStringLiteral(" | ") + box.text();
            return nextAnswers.isEmpty() ? box.cancelResult() : nextAnswers.takeFirst();
        });
        Shell::setInstance(&shell);
        Skins::instance().reset();
    }

    ~MainFixture()
    {
        stop();
        Shell::setInstance(nullptr);
        SkinMessageBox::setResponder({});
        ErrorReport::setSink({});
        OsServices::setProgramFolderOverride({});
    }

    void start()
    {
        startora = std::make_unique<Startora>();
        engineFile = folder + QStringLiteral("engine/engine.cfg");
        Main_Form->setDatabaseEngine(std::make_shared<EmbeddedEngine>(engineFile));
    }

    void stop() { startora.reset(); }

    // Closes the main window as the user would; true when it closed.
    bool closeMain()
    {
        Main_Form->close();
        return !Main_Form->isVisible() && lastCloseSucceeded();
    }

    bool lastCloseSucceeded() const { return reports.isEmpty(); }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const
    {
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArrayLiteral("<missing>");
        return file.readAll();
    }

    QTemporaryDir dir;
    QString folder;
    QString engineFile;
    RecordingShell shell;
    QStringList reports;
    QStringList messages;
    QList<SkinMessageBox::Result> nextAnswers;
    std::unique_ptr<Startora> startora;
};
