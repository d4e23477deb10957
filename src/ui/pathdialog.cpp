#include "ui/pathdialog.h"

namespace zov {

// A stand-in until the dialog is built: it closes at once.
PathDialog::PathDialog(Mode mode, const QString &entry, bool, const QString &configDir,
                       Interaction &interaction, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_configDir(configDir), m_interaction(interaction),
      m_entry(entry)
{
}

PathDialog::~PathDialog() = default;

PathDialog::Result PathDialog::run()
{
    return m_result;
}

} // namespace zov
