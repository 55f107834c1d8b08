/*
 * Writes test rows that refer to a customer directly with SQL on a shared connection, and reads
 * rows back so a test can check what a change left. Methods that write a parent and its child
 * insert the parent first, take its ID through ultimoId and use it for the child. Pro-formas and
 * cases refer to the customer by code, the selection by the row ID of Rubrica, so callers must
 * pass the right one of the two.
 */
#include "ArchiviClienteDiProva.h"

#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Recordset.h"

#include <QDate>

namespace tg = tqGestioneTabelle;

ArchiviClienteDiProva::ArchiviClienteDiProva(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione))
{
}

// SQLite keeps this value per connection and changes it at each insert, so it must be read
// straight after the row it is meant for.
qint32 ArchiviClienteDiProva::ultimoId() const
{
    return m_c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 ArchiviClienteDiProva::proForma(qint64 codiceCliente, qint32 numero)
{
    // One amount serves as total, taxable amount and VAT detail, so the three agree.
    const QVariant cento = Currency::daUnita(100).comeVariant();
    m_c->Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                               "Imponibile, PartitaChiusa) VALUES (?, ?, ?, ?, ?, 0)"),
                {codiceCliente, numero, QDate(2026, 11, 30), cento, cento});
    // Read before the detail row goes in; afterwards ultimoId would give the ID of the detail.
    const qint32 id = ultimoId();
    // The VAT code is stored right-aligned to five characters, so "22" has three spaces in front;
    // without them it would not equal a code stored that way.
    m_c->Esegui(QStringLiteral("INSERT INTO FattureProFormaDettaglioIva (IDFatturaProForma, CodSiglaIva, Imponibile) "
                               "VALUES (?, '   22', ?)"),
                {id, cento});
    return id;
}

qint32 ArchiviClienteDiProva::pratica(qint64 codiceCliente, const QString &oggetto)
{
    m_c->Esegui(QStringLiteral("INSERT INTO Pratiche (codRubrica, Oggetto, DataApertura) VALUES (?, ?, ?)"),
                {codiceCliente, oggetto, QDate(2026, 10, 1)});
    const qint32 id = ultimoId();
    m_c->Esegui(QStringLiteral("INSERT INTO Interventi (IDPratica, Descrizione) VALUES (?, ?)"),
                {id, QStringLiteral("Sopralluogo")});
    return id;
}

void ArchiviClienteDiProva::datoGestionale(qint32 idImportoDaFatturare)
{
    m_c->Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDImportoDaFatturare) VALUES (?)"),
                {idImportoDaFatturare});
}

void ArchiviClienteDiProva::selezione(qint32 idRubrica, bool flag)
{
    m_c->Esegui(QStringLiteral("INSERT INTO ClientiSelezionati (IDRubrica, Flag) VALUES (?, ?)"), {idRubrica, flag});
}

// Any non-zero Flag reads as 1, and zero or NULL as 0, so the texts do not depend on how true was
// stored: customer 7, selected, gives "7:1".
QStringList ArchiviClienteDiProva::selezionati() const
{
    tg::Recordset rs(m_c, QStringLiteral("SELECT IDRubrica, CASE WHEN Flag <> 0 THEN 1 ELSE 0 END AS Selezionato "
                                         "FROM ClientiSelezionati ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringLiteral("%1:%2")
                     .arg(rs[QStringLiteral("IDRubrica")].Intero())
                     .arg(rs[QStringLiteral("Selezionato")].Intero());
    return righe;
}

// Table and condition become part of the SQL text, as a table name cannot be bound; values fill
// the condition's question marks in order. The default condition "1" is true for every row and
// counts the whole table.
int ArchiviClienteDiProva::conteggio(const QString &tabella, const QString &condizione,
                                     const QVariantList &valori) const
{
    return m_c
        ->Valore(QStringLiteral("SELECT count(*) FROM ") + tabella + QStringLiteral(" WHERE ") + condizione, valori)
        .toInt();
}
