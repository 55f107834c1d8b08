/*
 * Reads and cleans up the journal of e-invoice files with SQL on the company connection. The row
 * queries share one field list, one join and one reader, RigaDaCursore, which turns stored text
 * into dates and times. The clean-up finds groups of rows by file name, exact or without the
 * signature suffix, and passes each group to EliminaPiuRecenti inside a single transaction. Groups
 * and IDs are read into memory first, so no cursor is open on the table while its rows are
 * deleted.
 */
#include "sdi/ArchivioElencoFattureFE.h"

#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"

#include <utility>

namespace tg = tqGestioneTabelle;

namespace {

// The fields of a row, in the order RigaDaCursore reads them.
const QString CampiRiga = QStringLiteral(
    "DiarioFlussiSDIDettagli.ID, DiarioFlussiSDIDettagli.DataOraXml, DiarioFlussiSDIDettagli.NomeFileXml, "
    "DiarioFlussiSDIDettagli.XMLDataFattura, DiarioFlussiSDIDettagli.XMLNumeroFattura, "
    "DiarioFlussiSDIDettagli.XMLNominativo, DiarioFlussiSDIDettagli.XMLPartitaIva, "
    "DiarioFlussiSDIDettagli.XMLCodiceFiscale, DiarioFlussiSDI.TipoFlusso");

// The left join keeps a journal row whose package is missing; its direction is then Null, which
// RigaDaCursore turns into 0.
const QString DaDiario = QStringLiteral(" FROM DiarioFlussiSDIDettagli LEFT JOIN DiarioFlussiSDI ON "
                                        "DiarioFlussiSDIDettagli.IDDiarioFlussoSDI = DiarioFlussiSDI.ID");

// The file name without a final ".p7m" (any case).
const QString NomeSenzaFirma = QStringLiteral(
    "(CASE WHEN upper(substr(NomeFileXml, -4)) = '.P7M' THEN substr(NomeFileXml, 1, length(NomeFileXml) - 4) "
    "ELSE NomeFileXml END) COLLATE NOCASE");

// "yyyy-mm-dd" as stored (a time after it is left out). The stored form is
// read digit by digit, the way a list of thousands of rows affords; any
// other goes through Qt's reader of the format, as it always did.
QDate Data(const QString &testo)
{
    // The length is tested first because at() needs a valid position. Example: "2024-03-05
    // 10:20:30" gives 2024, 3 and 5. Digits that form no real date, such as month 13, give an
    // invalid QDate without trying the slower reader.
    if (testo.size() >= 10 && testo.at(4) == u'-' && testo.at(7) == u'-') {
        const int anno = tqGestioneStringhe::Cifre(testo, 0, 4), mese = tqGestioneStringhe::Cifre(testo, 5, 2),
                  giorno = tqGestioneStringhe::Cifre(testo, 8, 2);
        if (anno > 0 && mese >= 0 && giorno >= 0)
            return QDate(anno, mese, giorno);
    }
    return QDate::fromString(testo.left(10), QStringLiteral("yyyy-MM-dd"));
}

// "hh:mm:ss" at i, as stored; the same reading as Data's.
QTime Ora(const QString &testo, qsizetype i)
{
    // The caller must guarantee eight characters from i: DataOra asks for 19 in all and passes 11.
    if (testo.at(i + 2) == u':' && testo.at(i + 5) == u':') {
        const int ore = tqGestioneStringhe::Cifre(testo, i, 2), minuti = tqGestioneStringhe::Cifre(testo, i + 3, 2),
                  secondi = tqGestioneStringhe::Cifre(testo, i + 6, 2);
        if (ore >= 0 && minuti >= 0 && secondi >= 0)
            return QTime(ore, minuti, secondi);
    }
    return QTime::fromString(testo.mid(i, 8), QStringLiteral("HH:mm:ss"));
}

// "yyyy-mm-dd hh:mm:ss" (or "T" between them, or a date alone) as stored:
// its date and its time as written, read without the machine's time zone.
QDateTime DataOra(const QString &testo)
{
    const QDate d = Data(testo);
    if (!d.isValid())
        return {};
    // A text too short for seconds, such as "2024-03-05 10:20", gets midnight, as does a time out
    // of range. The character between date and time is not examined.
    const QTime t = testo.size() >= 19 ? Ora(testo, 11) : QTime();
    // UTC has no daylight-saving gaps, so no stored hour is shifted or rejected.
    return QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC);
}

// The column numbers follow the order of CampiRiga; a field added or moved there has to be changed
// here too.
PagineElencoFattureFE::RigaDiario RigaDaCursore(const tg::Cursore &c)
{
    PagineElencoFattureFE::RigaDiario r;
    r.id = qint32(c.Intero(0));
    r.dataOraXml = DataOra(c.Testo(1));
    r.nomeFileXml = c.Testo(2);
    r.dataFattura = Data(c.Testo(3));
    r.numeroFattura = c.Testo(4);
    r.nominativo = c.Testo(5);
    r.partitaIva = c.Testo(6);
    r.codiceFiscale = c.Testo(7);
    r.tipoFlusso = c.Nullo(8) ? 0 : int(c.Intero(8));
    return r;
}

} // namespace

ArchivioElencoFattureFE::ArchivioElencoFattureFE(std::shared_ptr<tg::Connessione> c) : m_c(std::move(c)) {}

int ArchivioElencoFattureFE::EliminaDoppi()
{
    // An exception in either pass skips the commit, so the deletions of both are undone.
    tg::Transazione t(m_c);
    const int eliminate = EliminaFlussiDoppi() + EliminaFlussiNonFirmati();
    t.commit();
    return eliminate;
}

// Takes the highest IDs first. Example: IDs 3, 8 and 12 with nNum 3 give a limit of 2, so 12 and 8
// go and 3 stays. nNum must be at least 1, since a limit of -1 means no limit in SQLite; both
// callers pass groups of two or more.
int ArchivioElencoFattureFE::EliminaPiuRecenti(const QString &cNome, qint64 nNum)
{
    std::vector<qint64> id;
    {
        tg::Cursore c(*m_c,
                      QStringLiteral("SELECT ID FROM DiarioFlussiSDIDettagli WHERE NomeFileXml = ? "
                                     "ORDER BY ID DESC LIMIT ?"),
                      {cNome, nNum - 1});
        while (c.Avanti())
            id.push_back(c.Intero(0));
    }
    for (const qint64 n : id)
        m_c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDIDettagli WHERE ID = ?"), {n});
    return int(id.size());
}

int ArchivioElencoFattureFE::EliminaFlussiDoppi()
{
    // Rows with a Null name are left out of the grouping and are never treated as duplicates of
    // one another.
    std::vector<std::pair<QString, qint64>> gruppi;
    {
        tg::Cursore c(*m_c, QStringLiteral("SELECT NomeFileXml, COUNT(ID) AS Num FROM DiarioFlussiSDIDettagli "
                                           "WHERE NomeFileXml IS NOT NULL GROUP BY NomeFileXml HAVING COUNT(ID) > 1"));
        while (c.Avanti())
            gruppi.emplace_back(c.Testo(0), c.Intero(1));
    }
    int eliminate = 0;
    for (const auto &[nome, num] : gruppi)
        eliminate += EliminaPiuRecenti(nome, num);
    return eliminate;
}

int ArchivioElencoFattureFE::EliminaFlussiNonFirmati()
{
    std::vector<std::pair<QString, qint64>> gruppi;
    {
        // The count covers signed and unsigned rows together, under the name without the suffix.
        // Example: "a.xml" with ID 5 and "a.xml.p7m" with ID 9 form the group "a.xml" with Num 2;
        // the limit is 1 and row 5 is deleted, although it is the older. Two rows both named
        // "a.xml.p7m" also form a group, but none bears the key and none is deleted here.
        tg::Cursore c(*m_c, QStringLiteral("SELECT Xml, Num FROM (SELECT COUNT(ID) AS Num, ") + NomeSenzaFirma +
                                QStringLiteral(" AS Xml FROM DiarioFlussiSDIDettagli WHERE NomeFileXml IS NOT NULL "
                                               "GROUP BY Xml) WHERE Num > 1"));
        while (c.Avanti())
            gruppi.emplace_back(c.Testo(0), c.Intero(1));
    }
    // Only the rows named without ".p7m" equal the key: the signed row stays.
    int eliminate = 0;
    for (const auto &[nome, num] : gruppi)
        eliminate += EliminaPiuRecenti(nome, num);
    return eliminate;
}

std::optional<ArchivioElencoFattureFE::RigaDiario> ArchivioElencoFattureFE::Riga(qint32 id)
{
    tg::Cursore c(*m_c,
                  QStringLiteral("SELECT ") + CampiRiga + DaDiario +
                      QStringLiteral(" WHERE DiarioFlussiSDIDettagli.ID = ?"),
                  {id});
    if (!c.Avanti())
        return std::nullopt;
    return RigaDaCursore(c);
}

std::vector<ArchivioElencoFattureFE::RigaDiario> ArchivioElencoFattureFE::RigheStampa(const Filtro &f)
{
    // The statement is put together from fixed pieces, and the values must be added in the order
    // of their question marks. Rows without a package drop out, since a Null direction equals
    // neither 1 nor 2.
    QString sql = QStringLiteral("SELECT ") + CampiRiga + DaDiario +
                  QStringLiteral(" WHERE DiarioFlussiSDI.TipoFlusso = ? AND "
                                 "date(DiarioFlussiSDIDettagli.XMLDataFattura) BETWEEN ? AND ?");
    QVariantList valori{f.emesse ? 1 : 2, f.dal.toString(Qt::ISODate), f.al.toString(Qt::ISODate)};
    const QString controparte = f.controparte.trimmed();
    // A counterpart of blanks counts as none. Otherwise the same text is bound twice, once for
    // each of the two codes, and a match on either is enough.
    if (!controparte.isEmpty()) {
        sql += QStringLiteral(" AND (DiarioFlussiSDIDettagli.XMLPartitaIva = ? OR "
                              "DiarioFlussiSDIDettagli.XMLCodiceFiscale = ?)");
        valori << controparte << controparte;
    }
    // The number right-aligned in 19 characters: shorter numbers first.
    sql += QStringLiteral(" ORDER BY date(DiarioFlussiSDIDettagli.XMLDataFattura), "
                          "substr('                    ' || IFNULL(DiarioFlussiSDIDettagli.XMLNumeroFattura, ''), -19) "
                          "COLLATE NOCASE, DiarioFlussiSDIDettagli.ID");
    // Padding makes text order follow length: "2" comes before "10" because a blank sorts before a
    // digit. A number longer than 19 characters is compared by its last 19, and the ID settles
    // ties.
    std::vector<RigaDiario> righe;
    tg::Cursore c(*m_c, sql, valori);
    while (c.Avanti())
        righe.push_back(RigaDaCursore(c));
    return righe;
}

ArchivioElencoFattureFE::SceltaReverse ArchivioElencoFattureFE::SceltaFatturaReverse(qint32 id)
{
    // The reverse flag is part of the condition, so an existing row that is not reverse-charge
    // gives NonTrovata, just like an unknown ID.
    tg::Cursore c(*m_c,
                  QStringLiteral("SELECT IFNULL(Elaborato, 0), NomeFileXml FROM DiarioFlussiSDIDettagli "
                                 "WHERE XMLReverse AND ID = ?"),
                  {id});
    SceltaReverse s;
    if (!c.Avanti())
        return s;
    // An invoice already processed returns without its file name; nomeFileXml is filled for Libera
    // alone.
    if (c.Booleano(0)) {
        s.esito = SceltaReverse::Esito::Elaborata;
        return s;
    }
    s.esito = SceltaReverse::Esito::Libera;
    s.nomeFileXml = c.Testo(1);
    return s;
}
