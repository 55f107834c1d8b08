#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where a print job goes: the preview (the usual choice), the printer or a
// PDF file; Annulla when the user gives up.
enum class DestinazioneStampa { Anteprima, Stampante, Pdf, Annulla };

// Asks the user where the job titled so goes, in a small modal dialog over
// the given window.
DestinazioneStampa ChiediDestinazione(QWidget *proprietario, const QString &titolo);

// Tests answer in place of the dialog; an empty function brings the dialog back.
void ImpostaRisponditoreDestinazione(std::function<DestinazioneStampa(const QString &titolo)> risponditore);
