#pragma once

#include "common/Currency.h"
#include "invoicing/DocumentoFattura.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the lines of the invoice editor read of the company database: the
// charges of the queue ImportiDaFatturare with their management data, and
// the services of Programmi a line can be typed from. Read only; every value
// is a bound parameter.
class ArchivioRigheFattura
{
public:
    explicit ArchivioRigheFattura(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The company in line's connection.
    static ArchivioRigheFattura Azienda();

    // The queue rows of the customer nCodRubrica with that IDFatturaEmessa
    // (0: free charges), restricted to the pro-forma nIDProForma when it is
    // given; ordered by OrdineRighe, InizioPeriodo, FinePeriodo, ID. Each
    // line's VAT code is its own trimmed, "22" when empty, and on a free
    // charge (nIDFatturaEmessa 0) cSiglaIvaEsenzione when not empty; its
    // rate is that code's rate today (22 when unknown), never the stored
    // one. Columns 15 to 18 hold its management data (PrimoDatoGestionale).
    std::vector<RigaFattura> Addebiti(qint64 nCodRubrica, qint32 nIDFatturaEmessa, std::optional<qint32> nIDProForma,
                                      const QString &cSiglaIvaEsenzione) const;

    // Free charges of the customer (IDFatturaEmessa 0), restricted to the
    // pro-forma when given.
    int ContaAddebitiLiberi(qint64 nCodRubrica, std::optional<qint32> nIDProForma = std::nullopt) const;

    // Management data of a line: the first AltriDatiGestionali row by ID of
    // the queue row, leaving out the rows the save keeps for its own use
    // (TipoDato "FILE_ORIG" and "TQ_InfoIVA"). Empty when none.
    struct DatoGestionale
    {
        QString cTipoDato;
        QString cRiferimentoTesto;
        Currency nRiferimentoNumero;
        QString cRiferimentoData; // "dd/mm/yyyy" or ""
    };
    DatoGestionale PrimoDatoGestionale(qint32 nIDImportoDaFatturare) const;

    // A service of the catalogue, found by its code exactly as given (the
    // caller removes apostrophes first: "l'X" is looked up as "lX").
    struct Prestazione
    {
        QString cRigaInFattura;
        quint8 nTipoAddebito = 0;
        bool lRichiestaQuantita = false;
        Currency nImporto00;
        QString cSiglaIva; // trimmed
        QString cContoRicavo;
    };
    std::optional<Prestazione> LeggiPrestazione(const QString &cSiglaProgramma) const;
    bool EsistePrestazione(const QString &cSiglaProgramma) const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
