/*
 * Fixes the batch type, object name and title for pro-formas; the base window
 * FinestraPreparazioneLotto does the rest.
 */
#include "invoicing/frmPreparaFattureProForma.h"

frmPreparaFattureProForma::frmPreparaFattureProForma(QWidget *parent)
    : FinestraPreparazioneLotto(LottiDocumenti::TipoLotto::ProForma, QStringLiteral("frmPreparaFattureProForma"),
                                QStringLiteral("Prepara Fatture Pro-Forma"), parent)
{
}

frmPreparaFattureProForma::~frmPreparaFattureProForma() = default;
