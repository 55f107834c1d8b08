#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The editing of standard documents in an editor outside the program.
// ApriEditor opens the document and waits, the event loop running, until
// the user has done: the editor of the setting "EditorRtf" under the
// program's key (the program and its arguments, "%f" standing for the file;
// without "%f" the file comes last) is run and its end ends the wait;
// without that setting the desktop's program for RTF files opens it through
// the shell's open service. In both cases the small window "Fine modifica"
// ends the wait as well. Meanwhile the main window is minimised and the
// palette of the merge tags (frmSelezionaMacro) floats above every window.
// One editing session at a time: a second one is refused with a message.
namespace mEditor {

inline const QString ImpostazioneEditor = QStringLiteral("EditorRtf");
inline const QString MessaggioGiaInModifica =
    QStringLiteral("È già aperta la modifica di un documento: terminarla prima di aprirne un'altra.");

// The program and its arguments of an editor command for the file; none
// for a blank command (or one that cannot be split, an open quote).
struct Comando
{
    QString cProgramma;
    QStringList argomenti;
};
std::optional<Comando> ComandoPerFile(const QString &cComando, const QString &cFile);

// A document is being edited.
bool InModifica();
// Ends the wait of the editing in progress, as "Fine modifica" does (nothing without one).
void FineModifica();

// Opens cCartella + cNome + ".rtf" (cCartella ending in "/") and returns when
// the editing has ended; false (nothing opened) when another editing is in
// progress.
bool ApriEditor(const QString &cNome, const QString &cCartella);

// The window minimised during the editing: the main window unless a test
// sets another (nullptr puts the main window back).
void ImpostaFinestraPrincipale(QWidget *finestra);

} // namespace mEditor
