#pragma once

// The company of a temporary data folder (AziendaDiProva::Azienda) with the
// folder of the received reverse-charge invoices set; helpers to write the
// rows that hang on issued documents.

#include "common/Currency.h"
#include "database/AziendaDiProva.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"
#include "support/MessaggiScriptati.h"

#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class AziendaFatture : public AziendaDiProva::Azienda
{
public:
    AziendaFatture();
    AziendaFatture(const AziendaFatture &) = delete;
    AziendaFatture &operator=(const AziendaFatture &) = delete;

    std::shared_ptr<tqGestioneTabelle::Connessione> db() const;
    // Folder of the received reverse-charge invoices (path slot 20), ending in "/".
    QString cartellaReverse() const { return cartelle.radice() + QStringLiteral("FattureReverse/"); }

    // Rows; each returns its ID.
    qint32 cliente(qint64 codice, bool privato = false, Currency alqRitAcconto = {}, int feModalita = 0,
                   const QString &annoEsenzione = QString(), const QString &siglaEsenzione = QString(),
                   const QString &descrizioneEsenzione = QString());
    // A charge in the queue of the customer (idFattura 0: not invoiced).
    qint32 addebito(qint64 codiceCliente, const QString &riga, Currency importo, qint32 idFattura = 0);
    qint32 datoGestionale(qint32 idImporto, qint32 idFattura, const QString &tipo, const QString &testo);
    qint32 incasso(qint32 idFattura);
    qint32 fatturaElettronica(qint32 idFattura, const QString &nomeFile, const QString &causale = QString());
    qint32 diario(const QString &nomeFileXml, bool elaborato);
    qint32 proForma(qint64 codiceCliente);
    // A trigger that refuses every INSERT / UPDATE / DELETE ("operazione") on the table.
    void guasto(const QString &tabella, const QString &operazione = QStringLiteral("INSERT"));

    int conteggio(const QString &tabella, const QString &condizione = QStringLiteral("1"),
                  const QVariantList &valori = {}) const;
    QVariant valore(const QString &sql, const QVariantList &valori = {}) const;

    // The window's state for a series (sign 1 invoices, -1 credit notes).
    static StatoFattura stato(quint8 sezionale = 0, qint16 segno = 1);
    // A document of customer 345, n. 12 of 15/03/2024, with three lines
    // (two VAT codes), its VAT summary, e-invoice data and two references.
    static DocumentoFattura documento();
    // The whole document as text lines, to compare two documents field by field.
    static QStringList descrivi(const DocumentoFattura &d);
};
