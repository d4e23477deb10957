#pragma once

#include "app/structurestep.h"
#include "structure/structurecommands.h"
#include "ui/contextmenus.h"
#include "ui/structurepropertiesdialog.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace zov {

class BatchHost;
class BrowserPanel;
class Interaction;
class RenamePage;
class Session;

// The directory structure commands of the main window: the directory pop-up's "create",
// "reorganize" and "break", the menu item of the structure properties, what a tick of the
// rename page's structure boxes shows, and the structure step of a rename run with a box
// ticked. The session runs them; this shows the properties where the settings ask for them.
class StructureCommandsUi : public QObject {
    Q_OBJECT
public:
    struct Parts {
        Session &session;
        Interaction &interaction;
        QWidget *window; // the dialogs' parent
        BatchHost &batch;
        BrowserPanel *browser;
        RenamePage *renamePage;
        // Runs a batch: the chosen priority and the busy flag around it, a close held back.
        std::function<void(const std::function<void()> &)> runBatch;
        // The window's commands follow the lists, the journal and the boxes again.
        std::function<void()> updateCommands;
    };
    explicit StructureCommandsUi(Parts parts, QObject *parent = nullptr);

    // The pop-up commands on the directory shown. "create" builds from the file list in
    // standalone mode, whichever box is ticked.
    void create();
    void reorganize();
    void breakStructure();
    // The three, for the directory pop-up.
    DirectoryMenuCommands menuCommands();
    // "Pr&operties" -> "Directory structure".
    void showProperties();
    // A box of the rename page was ticked or unticked: the file list follows, and a tick
    // shows the properties when the settings ask for it.
    void boxToggled(bool ticked);

    // The structure step of a rename run from "&Go!" (or the preview's "&Rename") with a box
    // ticked: it shows the properties first when the settings ask for it on "GO".
    class RenameStep {
    public:
        explicit RenameStep(StructureCommandsUi &ui);
        StructureStep *step() { return &m_step; }
        // The properties were cancelled, or the structure command stopped: nothing was
        // renamed.
        bool stopped() const;

    private:
        bool m_declined = false;
        SessionStructureStep m_step;
    };
    std::unique_ptr<RenameStep> renameStep();

private:
    // Shows the properties; a save reads the structure settings again. True when saved.
    bool showDialog(StructureDialogMode mode);
    void reloadStructureSettings();
    StructureCommandInputs inputs() const;
    // The file list's names for a build; none (the directory's MP3 files) under another mask.
    QStringList buildFiles() const;

    Parts m_parts;
};

} // namespace zov
