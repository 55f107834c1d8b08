#include "mail/mMacro.h"

#include "common/Codifiche.h"
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Orologio.h"
#include "common/Recordset.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace mMacro {

namespace {

const QString Par = QStringLiteral("\\par ");
const QString Page = QStringLiteral("\\page ");

int &contatore()
{
    static int n = 0;
    return n;
}

QString Data(tg::Recordset &rs, const QString &campo)
{
    return rs[campo].IsNull() ? QString() : rs[campo].Data().toString(u"dd/MM/yyyy");
}

QString Importo(tg::Recordset &rs, const QString &campo)
{
    return rs[campo].IsNull() ? QString() : rs[campo].Importo().formatta();
}

QString Testo(tg::Recordset &rs, const QString &campo)
{
    return rs[campo].IsNull() ? QString() : rs[campo].Testo();
}

// One customer's values, each read when its tag is first met in the copy.
class Cliente
{
public:
    Cliente(std::shared_ptr<tg::Connessione> c, qint32 id) : m_c(std::move(c)), m_id(id) {}

    // The value of a known tag (by its code), as RTF text.
    QString Valore(const QString &codice)
    {
        const auto trovato = m_valori.constFind(codice);
        if (trovato != m_valori.cend())
            return *trovato;
        const QString v = Calcola(codice);
        m_valori.insert(codice, v);
        return v;
    }

private:
    QString Rubrica(const char *campo)
    {
        return TestoRtf(
            m_c->Valore(QStringLiteral("SELECT %1 FROM Rubrica WHERE ID = ?").arg(QLatin1String(campo)), {m_id})
                .toString());
    }
    QString Sede(const char *campo)
    {
        return TestoRtf(m_c->Valore(QStringLiteral("SELECT %1 FROM RubricaSedi WHERE RecapitoPostale AND IDRubrica = ? "
                                                   "ORDER BY rowid LIMIT 1")
                                        .arg(QLatin1String(campo)),
                                    {m_id})
                            .toString());
    }
    QString Somma(const QString &sql) { return Currency::daGrezzo(m_c->Valore(sql, {m_id}).toLongLong()).formatta(); }

    QString Calcola(const QString &codice)
    {
        const QLocale italiano(QLocale::Italian);
        const QDate oggi = Orologio::Oggi();
        const int n = codice.mid(1).toInt();
        switch (n) {
        case 1:
            return Rubrica("RagioneSociale");
        case 2:
            return Sede("Indirizzo");
        case 3:
            return Sede("Comune");
        case 4:
            return Rubrica("PartitaIva");
        case 5:
            return Sede("Telefono");
        case 6:
            return Rubrica("Email");
        case 7:
            return Sede("Provincia");
        case 8:
            return Sede("CAP");
        case 9:
            return Sede("Fax");
        case 11:
            return oggi.toString(u"dd/MM/yyyy");
        case 12:
            return TestoRtf(italiano.toString(oggi, QStringLiteral("d MMMM yyyy")));
        case 13:
            return TestoRtf(italiano.toString(oggi, QStringLiteral("dddd d MMMM yyyy")));
        case 14:
            return TestoRtf(italiano.toString(oggi, QStringLiteral("MMMM yyyy")));
        case 15:
            return oggi.toString(u"yyyy");
        case 101:
            return ElencoFatture();
        case 102:
            return ElencoIncassi();
        case 103:
            return ElencoFattureIncassi();
        case 104:
            return EstrattoConto();
        case 105:
            return TestoRtf(QStringLiteral("Euro ") + Saldo());
        case 106:
            return FattureNonSaldate();
        case 201:
            return ProForma();
        case 202:
            return TestoRtf(QStringLiteral("Euro ") +
                            Somma(QStringLiteral("SELECT IFNULL(SUM(FattureProForma.Importo), 0) FROM FattureProForma "
                                                 "INNER JOIN Rubrica ON Rubrica.Codice = FattureProForma.codRubrica "
                                                 "WHERE Rubrica.ID = ? AND NOT FattureProForma.PartitaChiusa")));
        default:
            return QString();
        }
    }

    QString ElencoFatture()
    {
        QString righe;
        tg::Recordset rs(m_c,
                         QStringLiteral("SELECT FattureEmesse.* FROM FattureEmesse INNER JOIN Rubrica ON "
                                        "Rubrica.Codice = FattureEmesse.codRubrica WHERE Rubrica.ID = ? "
                                        "ORDER BY FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento"),
                         {m_id});
        for (; !rs.Eof(); rs.MoveNext())
            righe += TestoRtf(QStringLiteral("Fatt. n. ") + Testo(rs, QStringLiteral("NumeroDocumento")) +
                              QStringLiteral(" del ") + Data(rs, QStringLiteral("DataDocumento")) +
                              QStringLiteral(" di Euro ") + Importo(rs, QStringLiteral("Importo"))) +
                     Par;
        return righe;
    }

    QString ElencoIncassi()
    {
        QString righe;
        tg::Recordset rs(m_c,
                         QStringLiteral("SELECT Incassi.DataIncasso, Incassi.Importo, Incassi.TipoIncasso, "
                                        "FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento FROM Incassi "
                                        "INNER JOIN FattureEmesse ON Incassi.IDFatturaEmessa = FattureEmesse.ID "
                                        "INNER JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                                        "WHERE Rubrica.ID = ? ORDER BY Incassi.DataIncasso, Incassi.ID"),
                         {m_id});
        for (; !rs.Eof(); rs.MoveNext())
            righe += TestoRtf(QStringLiteral("Incasso del ") + Data(rs, QStringLiteral("DataIncasso")) +
                              QStringLiteral(" di Euro ") + Importo(rs, QStringLiteral("Importo")) + QLatin1Char('(') +
                              DescrizioneTipoIncasso(Testo(rs, QStringLiteral("TipoIncasso"))) +
                              QStringLiteral(") - Rif Fattura: n.") + Testo(rs, QStringLiteral("NumeroDocumento")) +
                              QStringLiteral(" del ") + Data(rs, QStringLiteral("DataDocumento"))) +
                     Par;
        return righe;
    }

    QString ElencoFattureIncassi()
    {
        QString righe;
        tg::Recordset rs(m_c,
                         QStringLiteral("SELECT FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento, "
                                        "FattureEmesse.Importo AS Fattura, Incassi.DataIncasso, Incassi.Importo AS "
                                        "Incasso, Incassi.TipoIncasso FROM FattureEmesse LEFT JOIN Incassi ON "
                                        "Incassi.IDFatturaEmessa = FattureEmesse.ID INNER JOIN Rubrica ON "
                                        "Rubrica.Codice = FattureEmesse.codRubrica WHERE Rubrica.ID = ? ORDER BY "
                                        "FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento, Incassi.ID"),
                         {m_id});
        for (; !rs.Eof(); rs.MoveNext()) {
            QString riga = QStringLiteral("Fatt. n. ") + Testo(rs, QStringLiteral("NumeroDocumento")) +
                           QStringLiteral(" del ") + Data(rs, QStringLiteral("DataDocumento")) +
                           QStringLiteral(" di EURO ") + Importo(rs, QStringLiteral("Fattura"));
            const QString tipo = rs[QStringLiteral("TipoIncasso")].IsNull()
                                     ? QString()
                                     : DescrizioneTipoIncasso(Testo(rs, QStringLiteral("TipoIncasso")));
            if (!tipo.isEmpty())
                riga += QStringLiteral(" - Incasso del ") + Data(rs, QStringLiteral("DataIncasso")) +
                        QStringLiteral(" di EURO ") + Importo(rs, QStringLiteral("Incasso")) + QStringLiteral(" (") +
                        tipo + QLatin1Char(')');
            righe += TestoRtf(riga) + Par;
        }
        return righe;
    }

    // Documents (debit) and every collection (credit, one row each) by date.
    QString EstrattoConto()
    {
        struct Voce
        {
            QString data;
            int ordine;
            qint64 chiave;
            QString testo;
        };
        std::vector<Voce> voci;
        {
            tg::Recordset rs(m_c,
                             QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.DataDocumento, "
                                            "FattureEmesse.NumeroDocumento, FattureEmesse.Importo FROM "
                                            "FattureEmesse INNER JOIN Rubrica ON Rubrica.Codice = "
                                            "FattureEmesse.codRubrica WHERE Rubrica.ID = ?"),
                             {m_id});
            for (; !rs.Eof(); rs.MoveNext())
                voci.push_back({rs[QStringLiteral("DataDocumento")].Data().toString(u"yyyy-MM-dd"), 0,
                                rs[QStringLiteral("ID")].Intero(),
                                Data(rs, QStringLiteral("DataDocumento")) + QStringLiteral(" Emessa fatt. n. ") +
                                    Testo(rs, QStringLiteral("NumeroDocumento")) + QStringLiteral(" di EURO ") +
                                    Importo(rs, QStringLiteral("Importo"))});
        }
        {
            tg::Recordset rs(m_c,
                             QStringLiteral("SELECT Incassi.ID, Incassi.DataIncasso, Incassi.Note, "
                                            "Incassi.Importo FROM Incassi INNER JOIN FattureEmesse ON "
                                            "FattureEmesse.ID = Incassi.IDFatturaEmessa INNER JOIN Rubrica ON "
                                            "Rubrica.Codice = FattureEmesse.codRubrica WHERE Rubrica.ID = ?"),
                             {m_id});
            for (; !rs.Eof(); rs.MoveNext())
                voci.push_back({rs[QStringLiteral("DataIncasso")].Data().toString(u"yyyy-MM-dd"), 1,
                                rs[QStringLiteral("ID")].Intero(),
                                Data(rs, QStringLiteral("DataIncasso")) + QLatin1Char(' ') +
                                    Testo(rs, QStringLiteral("Note")) + QStringLiteral(" di EURO ") +
                                    Importo(rs, QStringLiteral("Importo"))});
        }
        std::stable_sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) {
            return std::tie(a.data, a.ordine, a.chiave) < std::tie(b.data, b.ordine, b.chiave);
        });
        QString righe;
        for (const Voce &v : voci)
            righe += TestoRtf(v.testo) + Par;
        return righe;
    }

    QString Saldo()
    {
        const Currency fatture = Currency::daGrezzo(
            m_c->Valore(QStringLiteral("SELECT IFNULL(SUM(FattureEmesse.SegnoMovimento * FattureEmesse.Importo), 0) "
                                       "FROM FattureEmesse INNER JOIN Rubrica ON Rubrica.Codice = "
                                       "FattureEmesse.codRubrica WHERE Rubrica.ID = ?"),
                        {m_id})
                .toLongLong());
        const Currency incassi = Currency::daGrezzo(
            m_c->Valore(QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi INNER JOIN FattureEmesse "
                                       "ON Incassi.IDFatturaEmessa = FattureEmesse.ID INNER JOIN Rubrica ON "
                                       "Rubrica.Codice = FattureEmesse.codRubrica WHERE Rubrica.ID = ?"),
                        {m_id})
                .toLongLong());
        return (fatture - incassi).formatta();
    }

    QString FattureNonSaldate()
    {
        QString righe;
        tg::Recordset rs(
            m_c,
            QStringLiteral("SELECT FattureEmesse.* FROM FattureEmesse INNER JOIN Rubrica ON "
                           "Rubrica.Codice = FattureEmesse.codRubrica WHERE NOT FattureEmesse.PartitaChiusa "
                           "AND Rubrica.ID = ? ORDER BY FattureEmesse.DataDocumento, "
                           "FattureEmesse.NumeroDocumento"),
            {m_id});
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 segno = rs[QStringLiteral("SegnoMovimento")].Intero();
            const Currency incassato = Currency::daGrezzo(
                m_c->Valore(QStringLiteral("SELECT IFNULL(SUM(Importo), 0) FROM Incassi WHERE IDFatturaEmessa = ?"),
                            {rs[QStringLiteral("ID")].Intero()})
                    .toLongLong());
            const Currency totale = segno == 1 ? rs[QStringLiteral("Importo")].Importo()
                                               : Currency() - rs[QStringLiteral("Importo")].Importo();
            QString riga = (segno == 1 ? QStringLiteral("Ft. ") : QStringLiteral("N.C. ")) + QStringLiteral("Num. ") +
                           Testo(rs, QStringLiteral("NumeroDocumento")) + QStringLiteral(" del ") +
                           Data(rs, QStringLiteral("DataDocumento")) + QStringLiteral(" di Euro ") +
                           (totale - incassato).formatta();
            if (!incassato.isZero())
                riga += QStringLiteral(" (Totale Ft. ") + totale.formatta() + QStringLiteral(" - Acconto ") +
                        incassato.formatta() + QLatin1Char(')');
            righe += TestoRtf(riga) + Par;
        }
        return righe;
    }

    QString ProForma()
    {
        QString righe;
        tg::Recordset rs(m_c,
                         QStringLiteral("SELECT FattureProForma.* FROM FattureProForma INNER JOIN Rubrica ON "
                                        "Rubrica.Codice = FattureProForma.codRubrica WHERE Rubrica.ID = ? AND NOT "
                                        "FattureProForma.PartitaChiusa ORDER BY FattureProForma.DataDocumento, "
                                        "FattureProForma.NumeroDocumento"),
                         {m_id});
        for (; !rs.Eof(); rs.MoveNext())
            righe += TestoRtf(QStringLiteral("Fatt. pro forma n. ") + Testo(rs, QStringLiteral("NumeroDocumento")) +
                              QStringLiteral(" del ") + Data(rs, QStringLiteral("DataDocumento")) +
                              QStringLiteral(" di Euro ") + Importo(rs, QStringLiteral("Importo"))) +
                     Par;
        return righe;
    }

    std::shared_ptr<tg::Connessione> m_c;
    qint32 m_id;
    QHash<QString, QString> m_valori;
};

struct Tag
{
    const char *testo;
};
const Tag Tags[] = {{"@001Nominativo"},
                    {"@002Indirizzo"},
                    {"@003Comune"},
                    {"@004PartitaIva"},
                    {"@005Telefono"},
                    {"@006Email"},
                    {"@007Provincia"},
                    {"@008Cap"},
                    {"@009Fax"},
                    {"@011Oggi"},
                    {"@012Oggi"},
                    {"@013Oggi"},
                    {"@014MeseAnno"},
                    {"@015Anno"},
                    {"@101ElencoFatture"},
                    {"@102ElencoIncassi"},
                    {"@103ElencoFattureIncassi"},
                    {"@104EstrattoConto"},
                    {"@105Saldo"},
                    {"@106ElencoFattureNonSaldate"},
                    {"@201ElencoFattureProForma"},
                    {"@202TotaleFattureProFormaAperte"}};

// One copy: a single scan from left to right; the inserted values are not scanned again.
QString Espandi(const QString &documento, Cliente &cliente)
{
    QString copia;
    copia.reserve(documento.size());
    qsizetype i = 0;
    while (i < documento.size()) {
        const qsizetype at = documento.indexOf(QLatin1Char('@'), i);
        if (at < 0) {
            copia += QStringView(documento).mid(i);
            break;
        }
        copia += QStringView(documento).mid(i, at - i);
        const Tag *trovato = nullptr;
        for (const Tag &t : Tags) {
            const QLatin1String testo(t.testo);
            if (QStringView(documento).mid(at, testo.size()).compare(testo, Qt::CaseInsensitive) == 0) {
                trovato = &t;
                break;
            }
        }
        if (!trovato) {
            copia += QLatin1Char('@');
            i = at + 1;
            continue;
        }
        const QLatin1String testo(trovato->testo);
        copia += cliente.Valore(QString(testo.left(4)));
        i = at + testo.size();
    }
    return copia;
}

} // namespace

QString DescrizioneTipoIncasso(const QString &cTipo)
{
    static const QHash<QString, QString> etichette = {{QStringLiteral("0"), QStringLiteral("Altro")},
                                                      {QStringLiteral("1"), QStringLiteral("Contanti")},
                                                      {QStringLiteral("2"), QStringLiteral("Assegno")},
                                                      {QStringLiteral("3"), QStringLiteral("C.C.P.")},
                                                      {QStringLiteral("4"), QStringLiteral("Bonifico")}};
    return etichette.value(cTipo);
}

QString TestoRtf(const QString &cValore)
{
    QString t;
    t.reserve(cValore.size());
    const QList<uint> caratteri = cValore.toUcs4();
    for (const uint c : caratteri) {
        if (c == '\\' || c == '{' || c == '}') {
            t += QLatin1Char('\\');
            t += QChar(char16_t(c));
        } else if (c < 128) {
            t += QChar(char16_t(c));
        } else if (const int n = Codifiche::numeroWindows1252(char32_t(c)); n >= 0) {
            t += QStringLiteral("\\'%1").arg(n, 2, 16, QLatin1Char('0'));
        } else {
            // RTF's \u takes a signed 16-bit number; a character beyond the
            // basic plane goes as its two halves.
            const QString s = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
            for (const QChar u : s)
                t += QStringLiteral("\\u%1?").arg(qint16(u.unicode()));
        }
    }
    return t;
}

int nClientiElaborati()
{
    return contatore();
}

QString EspandiMacro(const std::shared_ptr<tg::Connessione> &connessione, const QString &cDocumento,
                     bool lSenzaSaltoPagina, const PassoEMail &passoEMail)
{
    contatore() = 0;
    const QString separatore = lSenzaSaltoPagina ? QString() : Page;
    QString risultato;
    bool prima = true;
    QList<qint32> clienti;
    {
        tg::Recordset rs(connessione, QStringLiteral("SELECT ClientiSelezionati.IDRubrica FROM ClientiSelezionati "
                                                     "LEFT JOIN Rubrica ON Rubrica.ID = ClientiSelezionati.IDRubrica "
                                                     "WHERE ClientiSelezionati.Flag ORDER BY Rubrica.RagioneSociale, "
                                                     "ClientiSelezionati.IDRubrica"));
        for (; !rs.Eof(); rs.MoveNext())
            clienti << qint32(rs[QStringLiteral("IDRubrica")].Intero());
    }
    for (const qint32 id : clienti) {
        Cliente cliente(connessione, id);
        const QString copia = (prima ? QString() : separatore) + Espandi(cDocumento, cliente);
        risultato += copia;
        prima = false;
        ++contatore();
        if (passoEMail) {
            prima = true;
            if (!passoEMail(risultato, id))
                break;
            risultato.clear();
        }
    }
    return risultato;
}

} // namespace mMacro
