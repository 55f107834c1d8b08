#pragma once

// A company for the accounting export's tests: the company of a temporary
// data folder (AziendaDiProva) with its customers, issued documents, VAT
// lines, collections, VAT codes and accounts written in one line each, and
// the export settings of Configurazione. Amounts are given as "1234.50".

#include "support/AziendaDiProva.h"

#include "exchange/RecordContabili.h"

#include <QDate>
#include <QString>

class AziendaEsportazione : public AziendaDiProva::Azienda
{
public:
    AziendaEsportazione();
    ~AziendaEsportazione() override;

    // The settings used by every test (causals FV, NC, INC; accounts 580100,
    // 580200, 180000; activity 2; company code DIT01).
    static RecordContabili::Impostazioni Impostazioni();
    // Writes them with the destination folder into Configurazione.
    void configura(const RecordContabili::Impostazioni &imp, const QString &cartella) const;

    // A customer; its ID.
    qint32 cliente(qint64 codice, const QString &ragioneSociale, const QString &partitaIva = QString(),
                   const QString &codiceFiscale = QString(), bool esportato = false) const;
    // An issued document (segno 1 invoice, -1 credit note); its ID.
    qint32 documento(qint64 codRubrica, qint64 numero, const QDate &data, const char *importo, int segno = 1,
                     int sezionale = 1, bool esportato = false) const;
    // A VAT line of a document.
    void rigaIva(qint32 idFattura, const QString &sigla, const QString &pianoDeiConti, const char *imponibile,
                 const char *iva) const;
    // A VAT code with its accounting code; an account of the chart with its accounting account.
    void siglaIva(const QString &codice, const QString &siglaContabilita, const QString &descrizione = QString()) const;
    void conto(const QString &sigla, const QString &contoContabilita) const;
    // A collection of a document; its ID.
    qint32 incasso(qint32 idFattura, const QDate &data, const char *importo, const QString &conto = QString(),
                   bool esportato = false) const;

    // The mark of a row of the table.
    bool esportato(const QString &tabella, qint32 id) const;
};
