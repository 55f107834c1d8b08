#include "common/tqSistema.h"

namespace tqSistema {

namespace {
RisponditoreMessaggi &risponditore()
{
    static RisponditoreMessaggi r;
    return r;
}
} // namespace

RisponditoreMessaggi ImpostaRisponditoreMessaggi(RisponditoreMessaggi r)
{
    RisponditoreMessaggi precedente = std::move(risponditore());
    risponditore() = std::move(r);
    return precedente;
}

quint8 RispostaPredefinita(int stile)
{
    // Buttons left to right per kind, with their result codes.
    static const QList<QList<quint8>> pulsanti = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo},
        {vbRetry, vbCancel}};
    const int predefinito = stile / 256 + 1;
    const int tipo = (stile % 256) & 0x0F;
    if (tipo > 5)
        return vbCancel;
    const auto &elenco = pulsanti.at(tipo);
    if (predefinito >= 1 && predefinito <= elenco.size())
        return elenco.at(predefinito - 1);
    // Beyond the buttons: the fixed tab order SI, NO, OK, Annulla, Interrompi, Riprova, Ignora.
    for (quint8 codice : {vbYes, vbNo, vbOK, vbCancel, vbAbort, vbRetry, vbIgnore})
        if (elenco.contains(codice))
            return codice;
    return vbCancel;
}

quint8 Messaggio(const QString &testo, int stile, const QString &titolo, quint8 righe, quint8 dimensioneCarattere)
{
    if (risponditore())
        return risponditore()(RichiestaMessaggio{testo, stile, titolo, righe, dimensioneCarattere});
    // The message window is shown here (frmFinestraMessaggio).
    return RispostaPredefinita(stile);
}

} // namespace tqSistema
