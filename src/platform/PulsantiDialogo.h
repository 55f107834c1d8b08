#pragma once

#include <QString>

class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The answer buttons of the program's dialogs, with the captions and control
// names the system gives them. The caller connects them.
namespace PulsantiDialogo {

// The row of a dialog's two answers, pushed to its right: "OK" (cmdOK, the
// default button) then "Annulla" (cmdAnnulla). A dialog that words them
// otherwise passes its captions.
struct RigaConferma
{
    QHBoxLayout *riga = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *annulla = nullptr;
};
RigaConferma CreaRigaConferma(QWidget *finestra, const QString &testoOK = QStringLiteral("OK"),
                              const QString &testoAnnulla = QStringLiteral("Annulla"));

// The one "&Chiudi" button (cmdChiudi) of a window that only shows: its
// rejected() signal is the click.
QDialogButtonBox *CreaChiudi(QWidget *finestra);

} // namespace PulsantiDialogo
