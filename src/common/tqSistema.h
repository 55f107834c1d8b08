#pragma once

#include <QString>
#include <functional>

// Shared system procedures of the program: the message box and its test seam.
namespace tqSistema {

// Result codes of the message box (the button chosen).
enum RisultatoMessaggio : quint8 {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Style parts: buttons + icon + default button.
enum StileMessaggio : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Shows the program's message window modally and returns the code of the
// button chosen (2 when the window is closed otherwise).
quint8 Messaggio(const QString &testo, int stile = 0, const QString &titolo = QString(), quint8 righe = 0,
                 quint8 dimensioneCarattere = 0);

// What a call of Messaggio asked.
struct RichiestaMessaggio
{
    QString testo;
    int stile = 0;
    QString titolo;
    quint8 righe = 0;
    quint8 dimensioneCarattere = 0;
};

// Test seam: when a responder is set, Messaggio hands it the request instead
// of showing the window, and returns its answer. Returns the previous responder.
using RisponditoreMessaggi = std::function<quint8(const RichiestaMessaggio &)>;
RisponditoreMessaggi ImpostaRisponditoreMessaggi(RisponditoreMessaggi risponditore);

// The code of the button that has the focus when the window opens for this
// style (what Enter answers).
quint8 RispostaPredefinita(int stile);

} // namespace tqSistema
