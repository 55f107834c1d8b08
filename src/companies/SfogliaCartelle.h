#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder picker of the backup windows: the chosen folder ending in "/",
// or "" when the user gives up. Tests replace the question.
namespace SfogliaCartelle {

using Scelta = std::function<QString(QWidget *proprietario, const QString &iniziale, const QString &titolo)>;
// Replaces the question (an empty function brings the folder dialog back); returns the previous one.
Scelta ImpostaScelta(Scelta scelta);

// Asks for a folder, starting at iniziale, with the prompt
// "Selezionare la cartella destinazione".
QString Scegli(QWidget *proprietario, const QString &iniziale);

} // namespace SfogliaCartelle
