#pragma once

#include <QList>
#include <QString>

// A simplified invoice (root FatturaElettronicaSemplificata, format FSM10)
// written by hand after the simplified format: one DatiBeniServizi per
// amount given with its tax (the DatiIVA choice of the tax, not the rate). No schema of the simplified format is at
// hand, so this document is not checked against one.
namespace FatturaSemplificataDiProva {

struct Importo
{
    QString importo;
    QString imposta;
};

QString Testo(const QString &tipoDocumento, const QList<Importo> &importi);

} // namespace FatturaSemplificataDiProva
