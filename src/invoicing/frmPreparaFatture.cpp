/*
 * Previews an invoicing run: the card's selection goes to the engine, whose text fills the message
 * label.
 */
#include "invoicing/frmPreparaFatture.h"

#include "common/tqGestioneStringhe.h"

#include <QLabel>

frmPreparaFatture::frmPreparaFatture(QWidget *parent)
    : FinestraPreparazioneLotto(LottiDocumenti::TipoLotto::Fatture, QStringLiteral("frmPreparaFatture"),
                                QStringLiteral("Fatturazione Importi Addebitati"), parent)
{
}

frmPreparaFatture::~frmPreparaFatture() = default;

void frmPreparaFatture::AnteprimaTotali()
{
    // Cleared first, so the early return leaves no figures of an earlier selection.
    etcMessaggi->clear();
    const LottiDocumenti::Selezione selezione = SelezioneScheda();
    // A customer text that is no code reads nothing: the summary stays empty.
    if (selezione.lSingolo && !selezione.cCliente.isEmpty()) {
        bool numero = false;
        (void)selezione.cCliente.toLongLong(&numero);
        // toLongLong also refuses a string of digits too long for 64 bits.
        if (!numero || !tqGestioneStringhe::SoloCifre(selezione.cCliente))
            return;
    }
    etcMessaggi->setText(Motore().TestoAnteprima(selezione));
}
