#include "collections/ArchivioIncassoBollettini.h"

#include "collections/ArchivioIncassi.h"
#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"

namespace tg = tqGestioneTabelle;

namespace {

const QString Origine = QStringLiteral("ArchivioIncassoBollettini");

// The columns every lookup reads, the newest invoice first.
const QString SelezioneFattura =
    QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.codRubrica, Rubrica.RagioneSociale, "
                   "FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, FattureEmesse.Importo, "
                   "EXISTS (SELECT 1 FROM Incassi WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID) "
                   "FROM FattureEmesse JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                   "WHERE FattureEmesse.SegnoMovimento = 1 AND ");
const QString Ordine = QStringLiteral(" ORDER BY FattureEmesse.DataDocumento DESC, FattureEmesse.ID DESC LIMIT 1");

// The dates of a year as bound bounds: from its first day to the next year's.
QVariantList anno(int a)
{
    return {QDate(a, 1, 1), QDate(a + 1, 1, 1)};
}

} // namespace

ArchivioIncassoBollettini::ArchivioIncassoBollettini(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

VoceIncasso ArchivioIncassoBollettini::Leggi(const QString &voce)
{
    VoceIncasso v;
    if (voce.size() == LunghezzaCodice) {
        v.codice = true;
        v.codiceIncasso = voce;
        return v;
    }
    // As the joined text of number and year: the last four digits are the year.
    const QString cifre = tqGestioneStringhe::NormalizzaTesto(voce, true);
    if (cifre.size() <= 4 || cifre.size() > 4 + 9)
        return v;
    bool ok = false;
    v.anno = cifre.right(4).toInt(&ok);
    if (!ok)
        return v;
    v.numero = cifre.left(cifre.size() - 4).toLongLong(&ok);
    if (!ok)
        v.numero = 0;
    return v;
}

QString ArchivioIncassoBollettini::Completa(const QString &voce, int annoRiferimento)
{
    const QString cifre = tqGestioneStringhe::NormalizzaTesto(voce, true);
    bool ok = false;
    const qint64 numero = cifre.size() <= 9 ? cifre.toLongLong(&ok) : 0;
    bool esiste = false;
    if (ok && numero > 0) {
        QVariantList p{numero};
        p << anno(annoRiferimento);
        esiste = m_c->Valore(QStringLiteral("SELECT EXISTS (SELECT 1 FROM FattureEmesse WHERE SegnoMovimento = 1 "
                                            "AND NumeroDocumento = ? AND DataDocumento >= ? AND DataDocumento < ?)"),
                             p)
                     .toBool();
    }
    return voce + QLatin1Char('-') + QString::number(esiste ? annoRiferimento : annoRiferimento - 1);
}

int ArchivioIncassoBollettini::AnnoRiferimento(const QDate &oggi)
{
    const QVariant ultima = m_c->Valore(QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE SegnoMovimento "
                                                       "= 1 AND DataDocumento IS NOT NULL ORDER BY DataDocumento DESC "
                                                       "LIMIT 1"));
    const QDate data = QDate::fromString(ultima.toString().left(10), Qt::ISODate);
    return data.isValid() ? data.year() : oggi.year();
}

std::optional<FatturaDaIncassare> ArchivioIncassoBollettini::Cerca(const QString &voce)
{
    return cerca(Leggi(voce));
}

std::optional<FatturaDaIncassare> ArchivioIncassoBollettini::cerca(const VoceIncasso &v)
{
    QString condizione;
    QVariantList p;
    if (v.codice) {
        condizione = QStringLiteral("FattureEmesse.CodiceIncasso = ?");
        p << v.codiceIncasso;
    } else {
        if (v.numero <= 0)
            return std::nullopt;
        condizione = QStringLiteral("FattureEmesse.NumeroDocumento = ? AND FattureEmesse.DataDocumento >= ? AND "
                                    "FattureEmesse.DataDocumento < ?");
        p << v.numero << anno(v.anno);
    }
    tg::Recordset rs(m_c, SelezioneFattura + condizione + Ordine, p, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    FatturaDaIncassare f;
    f.id = qint32(rs[0].Intero());
    f.codRubrica = rs[1].IsNull() ? 0 : rs[1].Intero();
    f.ragioneSociale = rs[2].Testo();
    f.numeroDocumento = rs[3].IsNull() ? 0 : qint32(rs[3].Intero());
    f.dataDocumento = rs[4].IsNull() ? QDate() : rs[4].Data();
    f.importo = rs[5].IsNull() ? Currency() : rs[5].Importo();
    f.incassata = rs[6].Intero() != 0;
    return f;
}

qint32 ArchivioIncassoBollettini::Incassa(qint32 idFattura, const QDate &dataIncasso, const QString &conto, quint8 tipo,
                                          const QString &note, const QDateTime &adesso,
                                          const QString &messaggioIncassata)
{
    tg::Transazione t(m_c);
    // The invoice shown, looked at again inside the write: still an invoice
    // without collections.
    const QVariant daIncassare = m_c->Valore(
        QStringLiteral("SELECT IFNULL(Importo, 0) FROM FattureEmesse WHERE ID = ? AND SegnoMovimento = 1 AND NOT "
                       "EXISTS (SELECT 1 FROM Incassi WHERE IDFatturaEmessa = ?)"),
        {idFattura, idFattura});
    if (!daIncassare.isValid() || daIncassare.isNull()) {
        const bool esiste =
            m_c->Valore(
                   QStringLiteral("SELECT EXISTS (SELECT 1 FROM FattureEmesse WHERE ID = ? AND SegnoMovimento = 1)"),
                   {idFattura})
                .toBool();
        throw Errore(ArchivioIncassi::Rifiutata,
                     esiste ? messaggioIncassata : ArchivioIncassi::MessaggioDocumentoInesistente, Origine);
    }
    const Currency importo = Currency::daGrezzo(daIncassare.toLongLong());
    m_c->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, ContoIncasso, "
                               "TipoIncasso, Note, DataSistema) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {idFattura, dataIncasso.isValid() ? QVariant(dataIncasso) : QVariant(), importo.comeVariant(), conto,
                 tipo, note, adesso});
    const qint32 id = qint32(m_c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
    m_c->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1 WHERE ID = ?"), {idFattura});
    t.commit();
    return id;
}

QString ArchivioIncassoBollettini::MessaggioInesistente(const QString &etichetta, const QString &voce)
{
    return etichetta + (voce.size() == LunghezzaCodice ? QString() : QLatin1Char(' ') + voce) +
           QStringLiteral(" inesistente!");
}

QString ArchivioIncassoBollettini::MessaggioIncassata(const QString &voce)
{
    return QStringLiteral("Fattura") + (voce.size() == LunghezzaCodice ? QString() : QLatin1Char(' ') + voce) +
           QStringLiteral(" già incassata (o parzialmente incassata)!");
}

QString ArchivioIncassoBollettini::NotaPredefinita(const FatturaDaIncassare &f, bool codice, int tipo)
{
    return QStringLiteral("Incasso fatt. n. ") + QString::number(f.numeroDocumento) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(f.dataDocumento) + ArchivioIncassi::FraseNota(codice ? TipoBollettino : tipo);
}
