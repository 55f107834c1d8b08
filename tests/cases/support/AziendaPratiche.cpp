/*
 * Fills a test company with practices, activities, amounts to invoice and the records they refer
 * to, and reads them back as text. The writing methods go through InserisciRiga() and mostly
 * return its result, so a test can tie one row to another. The reading methods turn each row into
 * one line, in Id order, so a test can compare whole lists at once. For checks on every column,
 * rigaRegistrata() dumps a stored row and ConColonne() builds the expected one from a base row and
 * the columns that differ.
 */
#include "support/AziendaPratiche.h"

#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

void AziendaPratiche::copiaPagine() const
{
    Azienda::copiaPagine({QStringLiteral("mnuInterventiAssistenza.HTM"), QStringLiteral("mnuRubricaF4.HTM"),
                          QStringLiteral("mnuASWSigleIvaF4.HTM")});
}

// Office 2 is written before office 1 and has a fixed telephone of its own, so code that simply
// takes the first office stored shows the wrong number instead of telefono. The value returned is
// the one from cliente(), not codice.
qint32 AziendaPratiche::clienteConTelefono(qint64 codice, const QString &ragioneSociale, const QString &telefono) const
{
    const qint32 id = cliente(codice, ragioneSociale);
    sede(id, 2, QStringLiteral("Via Secondaria 2"), QStringLiteral("00100"), QStringLiteral("Roma"),
         QStringLiteral("RM"), QStringLiteral("0699999999"));
    sede(id, 1, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("Roma"), QStringLiteral("RM"),
         telefono);
    return id;
}

// An empty descrizione is replaced by the code, so the row always has the text it was given or the
// code itself.
void AziendaPratiche::siglaIva(const QString &codice, Currency aliquota, int natura, const QString &descrizione) const
{
    InserisciRiga(QStringLiteral("SigleIva"), {{"Codice", codice},
                                               {"Descrizione", descrizione.isEmpty() ? codice : descrizione},
                                               {"Aliquota", QVariant::fromValue(aliquota)},
                                               {"Natura", natura}});
}

// An invalid chiusura is stored as null, which is how a practice still open is written; pass
// QDate() for that.
qint32 AziendaPratiche::pratica(qint64 codRubrica, const QString &oggetto, const QDate &chiusura, int priorita,
                                const QDateTime &apertura) const
{
    return InserisciRiga(QStringLiteral("Pratiche"),
                         {{"codRubrica", codRubrica},
                          {"Oggetto", oggetto},
                          {"DataApertura", apertura},
                          {"DataChiusura", chiusura.isValid() ? QVariant(chiusura) : QVariant()},
                          {"Priorita", priorita}});
}

// The row is tied to its practice by idPratica, the value righeAttivita() later searches for. The
// other fields are written as they stand in r.
qint32 AziendaPratiche::attivita(qint32 idPratica, const Riga &r) const
{
    return InserisciRiga(QStringLiteral("Interventi"), {{"IDPratica", idPratica},
                                                        {"Descrizione", r.descrizione},
                                                        {"ImportoAddebito", QVariant::fromValue(r.importo)},
                                                        {"SiglaIva", r.siglaIva},
                                                        {"FlagAddebito", r.daAddebitare},
                                                        {"IDImportoDaFatturare", r.idImporto},
                                                        {"DataIntervento", r.data},
                                                        {"Tecnico", r.tecnico}});
}

// Only these four columns are set, with a fixed invoice text. The IVA and type columns that
// importi() also reads are left to the table's defaults.
qint32 AziendaPratiche::importo(qint64 codRubrica, Currency importo, qint32 idFattura) const
{
    return InserisciRiga(QStringLiteral("ImportiDaFatturare"), {{"codRubrica", codRubrica},
                                                                {"RigaInFattura", QStringLiteral("Riga")},
                                                                {"Importo", QVariant::fromValue(importo)},
                                                                {"IDFatturaEmessa", idFattura}});
}

// The fields are joined by "|" in the order of the SELECT, and the charge flag becomes "x" or
// nothing. A row to be charged with amount Id 7 ends in "|x|7", one not to be charged with Id 0
// ends in "||0".
QStringList AziendaPratiche::righeAttivita(qint32 idPratica) const
{
    tg::Recordset rs(connessione(),
                     QStringLiteral("SELECT Descrizione, ImportoAddebito, SiglaIva, FlagAddebito, IDImportoDaFatturare "
                                    "FROM Interventi WHERE IDPratica = ? ORDER BY ID"),
                     {idPratica});
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringList{rs[QStringLiteral("Descrizione")].Testo(),
                             rs[QStringLiteral("ImportoAddebito")].Importo().formatta(),
                             rs[QStringLiteral("SiglaIva")].Testo(),
                             rs[QStringLiteral("FlagAddebito")].Booleano() ? QStringLiteral("x") : QString(),
                             QString::number(rs[QStringLiteral("IDImportoDaFatturare")].Intero())}
                     .join(QLatin1Char('|'));
    return righe;
}

void AziendaPratiche::consulenza() const
{
    InserisciRiga(QStringLiteral("PianoDeiConti"), {{"Sigla", QStringLiteral("R01")}, {"Descrizione", "Ricavi"}});
    // The program refers to account R01 written just above. The spaces in its IVA code are part of
    // the value and pad it to five characters.
    InserisciRiga(QStringLiteral("Programmi"), {{"SiglaProgramma", QStringLiteral("CONS")},
                                                {"Descrizione", QStringLiteral("Consulenza")},
                                                {"RigaInFattura", QStringLiteral("Consulenza")},
                                                {"Importo00", Currency::daUnita(100).comeVariant()},
                                                {"ImportoAvviamento", Currency::daUnita(25).comeVariant()},
                                                {"CodSiglaIva", QStringLiteral("    4")},
                                                {"CodPianoDeiConti", QStringLiteral("R01")}});
}

// Reads the whole table, whoever the customer is, so the result also includes rows a test wrote
// itself with importo().
QStringList AziendaPratiche::importi() const
{
    tg::Recordset rs(
        connessione(),
        QStringLiteral("SELECT codRubrica, RigaInFattura, Importo, CodSiglaIva, AliquotaIva, TipoAddebito, "
                       "TipoServizio FROM ImportiDaFatturare ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringList{QString::number(rs[QStringLiteral("codRubrica")].Intero()),
                             rs[QStringLiteral("RigaInFattura")].Testo(),
                             rs[QStringLiteral("Importo")].Importo().formatta(),
                             rs[QStringLiteral("CodSiglaIva")].Testo(),
                             rs[QStringLiteral("AliquotaIva")].Importo().formatta(),
                             QString::number(rs[QStringLiteral("TipoAddebito")].Intero()),
                             QString::number(rs[QStringLiteral("TipoServizio")].Intero())}
                     .join(QLatin1Char('|'));
    return righe;
}

namespace {

// The table's columns, in its order (plain names of the program's tables).
QStringList colonne(const std::shared_ptr<tg::Connessione> &c, const QString &tabella)
{
    QStringList nomi;
    tg::Recordset info(c, QStringLiteral("PRAGMA table_info(%1)").arg(tabella));
    for (; !info.Eof(); info.MoveNext())
        nomi << info[QStringLiteral("name")].Testo();
    return nomi;
}

} // namespace

QStringList AziendaPratiche::rigaRegistrata(const QString &tabella, qint32 id) const
{
    QStringList valori;
    // Tells a missing row, which gives an empty list, from a row whose columns are null.
    if (valore(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(tabella), {id}).isNull())
        return valori;
    // The Id is left out so that two rows with the same content compare equal. quote() keeps the
    // type visible: a null reads NULL, an empty text '', the number 1 reads 1 and the text 1 reads
    // '1'.
    for (const QString &c : colonne(connessione(), tabella))
        if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            valori
                << c + QLatin1Char('=') +
                       valore(QStringLiteral("SELECT quote(%1) FROM %2 WHERE ID = ?").arg(c, tabella), {id}).toString();
    return valori;
}

QStringList AziendaPratiche::tabellaRegistrata(const QString &tabella) const
{
    QStringList righe;
    tg::Recordset rs(connessione(), QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(tabella));
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 id = qint32(rs[QStringLiteral("ID")].Intero());
        // Puts back the Id that rigaRegistrata() leaves out, giving lines such as
        // "ID=7|Sigla='R01'|...".
        righe << (QStringList{QStringLiteral("ID=%1").arg(id)} + rigaRegistrata(tabella, id)).join(QLatin1Char('|'));
    }
    return righe;
}

// Replaces in a copy of base the columns named in proprie, keeping the order of base. With base
// "Oggetto='A'", "Priorita=0" and "Priorita=2" as the change, the result is "Oggetto='A'",
// "Priorita=2".
QStringList AziendaPratiche::ConColonne(const QStringList &base, const QStringList &proprie)
{
    QStringList righe = base;
    for (const QString &p : proprie) {
        // The equals sign stays in the prefix so that "Importo=" does not also match
        // "ImportoAddebito=". Only the text before the first one is taken, so a value may contain
        // others.
        const QString colonna = p.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        bool trovata = false;
        for (QString &r : righe)
            if (r.startsWith(colonna)) {
                r = p;
                trovata = true;
            }
        // A column missing from base ends the program: otherwise a misspelt name would leave the
        // expected row unchanged without a word.
        if (!trovata)
            qFatal("colonna sconosciuta: %s", qPrintable(p));
    }
    return righe;
}
