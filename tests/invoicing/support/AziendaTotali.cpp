/*
 * Builds the rows that the totals tests read, writing them with parametrised INSERTs on the
 * connection of the temporary company. The constructor creates and opens the code tables first. A
 * customer and its documents are tied by the customer's code, not by the ID that cliente returns,
 * while a document and its VAT rows are tied by the ID that documento returns. VAT codes pass
 * through the same alignment in sigla and rigaIva, so one code has the same text in both tables.
 */
#include "AziendaTotali.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"

namespace tg = tqGestioneTabelle;

AziendaTotali::AziendaTotali()
{
    AziendaDiProva::CreaTabelle(
        cartelle, {{QStringLiteral("N3.5"), QStringLiteral("N3.5"),
                    QStringLiteral("Non imponibili <dichiarazione> d'intento"), false},
                   {QStringLiteral("N2.1"), QStringLiteral("N2.1"), QStringLiteral("Non soggette art. 7"), false}});
    // qFatal ends the test program here, so no test goes on with the code tables shut.
    if (!AziendaDiProva::ApriTabelle(cartelle))
        qFatal("tabelle non aperte");
}

qint32 AziendaTotali::ultimoId() const
{
    // SQLite keeps this value per connection, so it must be read right after the INSERT, on the
    // same connection; another INSERT in between would give that row's ID.
    return connessione()->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void AziendaTotali::sigla(const QString &codice, Currency aliquota, const QString &riferimento)
{
    // AllineaCodice works on this copy; codice itself stays as typed and goes unaligned into
    // Descrizione.
    QString c = codice;
    connessione()->Esegui(
        QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, AswTipoEsenzione) VALUES (?, ?, ?, ?)"),
        {tqGestioneStringhe::AllineaCodice(c, 5), codice, aliquota.comeVariant(), riferimento});
}

qint32 AziendaTotali::cliente(qint64 codice, bool privato, Currency alqRitenuta, const QVariant &email)
{
    connessione()->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, "
                                         "ClientePrivato, AlqRitAcconto, Email) VALUES (?, ?, ?, ?, ?, ?)"),
                          {codice, QStringLiteral("Cliente %1").arg(codice), QStringLiteral("CLIENTE %1").arg(codice),
                           privato, alqRitenuta.comeVariant(), email});
    return ultimoId();
}

qint32 AziendaTotali::documento(qint64 codiceCliente)
{
    // Date, number, zero amount and sign are fixed, so two documents of one customer differ just
    // by ID.
    connessione()->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, DataDocumento, NumeroDocumento, "
                                         "Importo, SegnoMovimento) VALUES (?, ?, ?, ?, 1)"),
                          {codiceCliente, QDate(2026, 3, 1), 1, Currency().comeVariant()});
    return ultimoId();
}

void AziendaTotali::rigaIva(qint32 idDocumento, const QString &codice, const QVariant &assoggettamento,
                            Currency aliquota, Currency imponibile, Currency iva, const QString &conto)
{
    QString c = codice;
    // Imponibile and Iva are stored as given, with no check that they agree with the rate, so a
    // test can write a tax that differs from base times rate.
    connessione()->Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, "
                                         "CodPianoDeiConti, Imponibile, AliquotaIva, Iva, Assoggettamento) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {idDocumento, tqGestioneStringhe::AllineaCodice(c, 5), conto, imponibile.comeVariant(),
                           aliquota.comeVariant(), iva.comeVariant(), assoggettamento});
}
