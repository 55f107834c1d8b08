#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

// The remote-support tool and the running session it replaces, shared by the
// window frmTeleAssistenza and the data-folder location dialog.
//
// The tool is a configured program, started without a shell: the setting
// ComandoTeleAssistenza of the program key (a full path) when set; otherwise
// the file of the day in the folder of the setting CartellaTeleAssistenza
// (by default "TeleAssistenza/" in the program folder): "TeamViewerQS_15.exe"
// from 10 May 2021 on, "TeamViewerQS_it.exe" before. A running session is a
// process "TeamViewer.exe" of the current user; it is ended only after the
// user answered Yes, and processes of other users are never touched.
namespace TeleAssistenza {

inline const QString ProcessoSessione = QStringLiteral("TeamViewer.exe");
inline const QString ImpostazioneComando = QStringLiteral("ComandoTeleAssistenza");
inline const QString ImpostazioneCartella = QStringLiteral("CartellaTeleAssistenza");
inline const QString ImpostazioneIndirizzo = QStringLiteral("IndirizzoTeleAssistenza");

// The day from which the newer tool is used.
QDate DataCambioStrumento();
// The tool's file name for a day.
QString FileStrumento(const QDate &oggi);
// The folder of the tools, ending in "/".
QString CartellaStrumento();
// The program started for a day.
QString ComandoStrumento(const QDate &oggi);
// The maker's page that serves the downloadable tool (setting
// IndirizzoTeleAssistenza, else the maker's site followed by "/teleassistenza").
QUrl IndirizzoScaricamento();

// The question asked when a session runs: its four lines.
QString DomandaSessioneAttiva();
// When a session of this user runs: asks DomandaSessioneAttiva (Yes and No,
// titled titolo) and on Yes ends it and yields once. False when the user
// answered No: nothing is ended and nothing must be started.
[[nodiscard]] bool ChiudiSessioneAttiva(const QString &titolo);

// Starts the tool of today (the program's clock), working in its folder,
// without waiting; a tool that cannot be started is told with a message.
bool AvviaStrumento();

} // namespace TeleAssistenza
