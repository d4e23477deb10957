#include "ui/structurecommandsui.h"

#include "app/session.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/renamepage.h"

#include <QGuiApplication>
#include <QScreen>

namespace zov {

StructureCommandsUi::StructureCommandsUi(Parts parts, QObject *parent)
    : QObject(parent), m_parts(std::move(parts))
{
}

StructureCommandInputs StructureCommandsUi::inputs() const
{
    StructureCommandInputs in;
    in.directory = m_parts.browser->directory();
    in.settings = m_parts.session.structureSettings();
    return in;
}

QStringList StructureCommandsUi::buildFiles() const
{
    return m_parts.browser->maskState() == 0 ? m_parts.browser->listedNames() : QStringList();
}

bool StructureCommandsUi::showDialog(StructureDialogMode mode)
{
    StructurePropertiesDialog dialog(m_parts.session.locations().configDir, m_parts.interaction,
                                     m_parts.window);
    if (!dialog.run(mode)) {
        return false;
    }
    reloadStructureSettings();
    return true;
}

// Only the structure sections are taken from the file: the other settings the window keeps in
// the session (the hints, say) stay as they are until the shutdown saves them.
void StructureCommandsUi::reloadStructureSettings()
{
    IniValues kept = m_parts.session.settings();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (m_parts.session.loadSettings(screen ? screen->size() : kNominalScreen)) {
        kept.structure = m_parts.session.settings().structure;
        kept.excludedAlbums = m_parts.session.settings().excludedAlbums;
    }
    m_parts.session.settings() = kept;
}

void StructureCommandsUi::create()
{
    m_parts.runBatch([this] {
        if (m_parts.session.structureSettings().showOnPopup &&
            !showDialog(StructureDialogMode::DirectoryPopup)) {
            return;
        }
        StructureCommandInputs in = inputs();
        in.files = buildFiles();
        (void)m_parts.session.structure(Session::StructureCommand::Create, in, m_parts.batch,
                                        m_parts.batch);
    });
    m_parts.updateCommands();
}

void StructureCommandsUi::reorganize()
{
    RenamePage *page = m_parts.renamePage;
    const bool subdirectories = page->includeSubdirectories();
    m_parts.runBatch([this, page] {
        page->setIncludeSubdirectories(true);
        if (m_parts.interaction.ask(BoxKind::Warning, StructureCommands::reorganizeQuestion(),
                                    {Button::Yes, Button::Cancel}) != Button::Yes) {
            return;
        }
        if (m_parts.session.structureSettings().showOnPopup &&
            !showDialog(StructureDialogMode::DirectoryPopup)) {
            return;
        }
        (void)m_parts.session.structure(Session::StructureCommand::Reorganize, inputs(),
                                        m_parts.batch, m_parts.batch);
    });
    // A box that holds "include subdirectories" ticked keeps it so.
    page->setIncludeSubdirectories(subdirectories);
    m_parts.updateCommands();
}

void StructureCommandsUi::breakStructure()
{
    m_parts.runBatch([this] {
        (void)m_parts.session.structure(Session::StructureCommand::Break, inputs(), m_parts.batch,
                                        m_parts.batch);
    });
    m_parts.updateCommands();
}

DirectoryMenuCommands StructureCommandsUi::menuCommands()
{
    return {[this] { create(); }, [this] { reorganize(); }, [this] { breakStructure(); }};
}

void StructureCommandsUi::showProperties()
{
    if (!m_parts.batch.busy()) {
        (void)showDialog(StructureDialogMode::Other);
    }
}

void StructureCommandsUi::boxToggled(bool ticked)
{
    if (ticked) {
        m_parts.browser->deselectAll();
    }
    m_parts.updateCommands(); // the file list is held, or let go
    if (ticked && m_parts.session.structureSettings().showOnCheckbox) {
        (void)showDialog(StructureDialogMode::Other);
    }
}

StructureCommandsUi::RenameStep::RenameStep(StructureCommandsUi &ui)
    : m_step(ui.m_parts.session, ui.m_parts.batch, ui.m_parts.batch,
             ui.m_parts.browser->directory(), ui.buildFiles(), [this, &ui] {
                 m_declined = ui.m_parts.session.structureSettings().showOnGo &&
                              !ui.showDialog(StructureDialogMode::RenameRun);
                 return !m_declined;
             })
{
}

bool StructureCommandsUi::RenameStep::stopped() const
{
    return m_declined || m_step.report().cancelled || m_step.report().ended;
}

std::unique_ptr<StructureCommandsUi::RenameStep> StructureCommandsUi::renameStep()
{
    return std::make_unique<RenameStep>(*this);
}

} // namespace zov
