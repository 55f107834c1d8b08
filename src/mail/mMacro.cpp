#include "mail/mMacro.h"

#include "common/Codifiche.h"
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/IstruzioniPreparate.h"
#include "common/Orologio.h"
#include "mail/SelezioneClienti.h"

#include <QHash>
#include <QLocale>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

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

// "dd/mm/yyyy" and "yyyy-mm-dd" of a date, written digit by digit: the
// merge writes thousands of them.
void Cifre(QChar *&p, int n, int cifre)
{
    for (int i = cifre - 1; i >= 0; --i, n /= 10)
        p[i] = QChar(u'0' + n % 10);
    p += cifre;
}

QString DataItaliana(const QDate &d)
{
    if (!d.isValid())
        return QString();
    QString t(10, Qt::Uninitialized);
    QChar *p = t.data();
    Cifre(p, d.day(), 2);
    *p++ = u'/';
    Cifre(p, d.month(), 2);
    *p++ = u'/';
    Cifre(p, d.year(), 4);
    return t;
}

QString DataIso(const QDate &d)
{
    if (!d.isValid())
        return QString();
    QString t(10, Qt::Uninitialized);
    QChar *p = t.data();
    Cifre(p, d.year(), 4);
    *p++ = u'-';
    Cifre(p, d.month(), 2);
    *p++ = u'-';
    Cifre(p, d.day(), 2);
    return t;
}

// A value of a cursor's column as the merge writes it; Null gives "".
QString Data(const tg::Cursore &c, int i)
{
    return c.Nullo(i) ? QString() : DataItaliana(c.Data(i));
}

QString Importo(const tg::Cursore &c, int i)
{
    return c.Nullo(i) ? QString() : c.Importo(i).formatta();
}

QString Testo(const tg::Cursore &c, int i)
{
    return c.Nullo(i) ? QString() : c.Testo(i);
}

// Writes v as RTF text at the end of t (what TestoRtf gives).
void AggiungiRtf(QString &t, QStringView v)
{
    static constexpr char Esadecimali[] = "0123456789abcdef";
    qsizetype inizio = 0; // the plain characters not yet copied
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (c < 128 && c != u'\\' && c != u'{' && c != u'}')
            continue;
        t += v.mid(inizio, i - inizio);
        if (c < 128) {
            t += u'\\';
            t += QChar(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < v.size() && QChar::isLowSurrogate(v[i + 1].unicode())) {
            // Beyond the basic plane: RTF's \u takes a signed 16-bit number,
            // so the character goes as its two halves.
            for (const char16_t u : {c, v[i + 1].unicode()})
                t += QStringLiteral("\\u%1?").arg(qint16(u));
            ++i;
        } else {
            // A half without its other half is not a character: the
            // replacement character takes its place.
            const char16_t u = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            if (const int n = Codifiche::numeroWindows1252(u); n >= 0) {
                t += u'\\';
                t += u'\'';
                t += QLatin1Char(Esadecimali[n >> 4]);
                t += QLatin1Char(Esadecimali[n & 15]);
            } else {
                t += QStringLiteral("\\u%1?").arg(qint16(u));
            }
        }
        inizio = i + 1;
    }
    t += v.mid(inizio);
}

// The pieces of a list row: texts of the program as they are (plain
// characters only), values as RTF text.
using L = QLatin1String;
struct Rtf
{
    QStringView v;
};
void Metti(QString &t, L s)
{
    t += s;
}
void Metti(QString &t, Rtf r)
{
    AggiungiRtf(t, r.v);
}
template <class... P> void Parti(QString &t, const P &...p)
{
    (Metti(t, p), ...);
}
// A row of a list: its pieces, then "\par ".
template <class... P> void Riga(QString &t, const P &...p)
{
    (Metti(t, p), ...);
    t += Par;
}

// An issued document of the customer, as its lists show it.
struct Documento
{
    qint64 id = 0;
    QString ordine;  // DataDocumento as stored, for the order
    QString data;    // "dd/mm/yyyy", "" when Null
    QString dataIso; // "yyyy-mm-dd", "" when Null (the statement's order)
    bool numeroNullo = true;
    qint64 numero = 0;
    QString cNumero;    // "" when Null
    QString cImporto;   // "" when Null
    Currency importo{}; // Null: 0
    bool segnoNullo = true;
    qint64 segno = 0;
    bool aperta = false; // NOT PartitaChiusa
    Currency incassato{};
    QList<int> incassi{}; // its collections (indexes), by ID
};

// A collection of one of its documents.
struct Incasso
{
    qint64 id = 0;
    int documento = 0; // index of its document
    QString ordine;    // DataIncasso as stored
    QString data;
    QString dataIso;
    QString cImporto;
    Currency importo{};
    bool tipoNullo = true;
    QString cTipo;
    QString note;
};

// One customer's values, each read when its tag is first met in the copy:
// its record, its postal branch, its documents with their collections and
// its open pro-formas are each read once, by one statement, for every tag
// that shows them.
class Cliente
{
public:
    // oggi: the values of the date tags (@011 to @015) of the run.
    Cliente(std::shared_ptr<tg::Connessione> c, qint32 id, const QStringList &oggi)
        : m_c(std::move(c)), m_id(id), m_oggi(oggi)
    {
    }

    // The value of a known tag (by its number), as RTF text.
    const QString &Valore(int codice)
    {
        const auto trovato = m_valori.constFind(codice);
        if (trovato != m_valori.cend())
            return *trovato;
        return *m_valori.insert(codice, Calcola(codice));
    }

private:
    enum CampoRubrica { RagioneSociale, PartitaIva, Email };
    enum CampoSede { Indirizzo, Comune, Telefono, Provincia, Cap, Fax };

    QString Rubrica(CampoRubrica campo)
    {
        if (!m_rubrica) {
            m_rubrica = QStringList{QString(), QString(), QString()};
            tg::Cursore c(*m_c, QStringLiteral("SELECT RagioneSociale, PartitaIva, Email FROM Rubrica WHERE ID = ?"),
                          {m_id});
            if (c.Avanti())
                for (int i = 0; i < 3; ++i)
                    (*m_rubrica)[i] = TestoRtf(Testo(c, i));
        }
        return m_rubrica->at(campo);
    }
    QString Sede(CampoSede campo)
    {
        if (!m_sede) {
            m_sede = QStringList(6);
            tg::Cursore c(*m_c,
                          QStringLiteral("SELECT Indirizzo, Comune, Telefono, Provincia, CAP, Fax FROM RubricaSedi "
                                         "WHERE RecapitoPostale AND IDRubrica = ? ORDER BY rowid LIMIT 1"),
                          {m_id});
            if (c.Avanti())
                for (int i = 0; i < 6; ++i)
                    (*m_sede)[i] = TestoRtf(Testo(c, i));
        }
        return m_sede->at(campo);
    }

    // The customer's documents, each with its collections; once.
    void LeggiDocumenti()
    {
        if (m_documentiLetti)
            return;
        m_documentiLetti = true;
        tg::Cursore c(*m_c,
                      QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.DataDocumento, "
                                     "FattureEmesse.NumeroDocumento, FattureEmesse.Importo, "
                                     "FattureEmesse.SegnoMovimento, NOT FattureEmesse.PartitaChiusa, Incassi.ID, "
                                     "Incassi.DataIncasso, Incassi.Importo, Incassi.TipoIncasso, Incassi.Note "
                                     "FROM FattureEmesse INNER JOIN Rubrica ON Rubrica.Codice = "
                                     "FattureEmesse.codRubrica LEFT JOIN Incassi ON Incassi.IDFatturaEmessa = "
                                     "FattureEmesse.ID WHERE Rubrica.ID = ? ORDER BY FattureEmesse.ID, Incassi.ID"),
                      {m_id});
        while (c.Avanti()) {
            const qint64 id = c.Intero(0);
            if (m_documenti.empty() || m_documenti.back().id != id) {
                Documento d;
                d.id = id;
                d.ordine = Testo(c, 1);
                const QDate data = c.Nullo(1) ? QDate() : c.Data(1);
                d.data = DataItaliana(data);
                d.dataIso = DataIso(data);
                d.numeroNullo = c.Nullo(2);
                d.numero = c.Intero(2);
                d.cNumero = Testo(c, 2);
                d.cImporto = Importo(c, 3);
                d.importo = c.Importo(3);
                d.segnoNullo = c.Nullo(4);
                d.segno = c.Intero(4);
                d.aperta = !c.Nullo(5) && c.Intero(5) != 0;
                m_documenti.push_back(d);
            }
            if (c.Nullo(6))
                continue;
            Incasso i;
            i.id = c.Intero(6);
            i.documento = int(m_documenti.size() - 1);
            i.ordine = Testo(c, 7);
            const QDate data = c.Nullo(7) ? QDate() : c.Data(7);
            i.data = DataItaliana(data);
            i.dataIso = DataIso(data);
            i.cImporto = Importo(c, 8);
            i.importo = c.Importo(8);
            i.tipoNullo = c.Nullo(9);
            i.cTipo = Testo(c, 9);
            i.note = Testo(c, 10);
            m_documenti.back().incassato += i.importo;
            m_documenti.back().incassi << int(m_incassi.size());
            m_incassi.push_back(i);
        }
        // The documents by date and number, the collections by date: as the
        // lists' statements order them (Null first), ties by ID.
        std::stable_sort(m_documenti.begin(), m_documenti.end(), [](const Documento &a, const Documento &b) {
            return std::tuple(a.ordine, !a.numeroNullo, a.numero) < std::tuple(b.ordine, !b.numeroNullo, b.numero);
        });
        for (int d = 0; d < int(m_documenti.size()); ++d)
            for (const int i : std::as_const(m_documenti[d].incassi))
                m_incassi[i].documento = d;
    }
    std::vector<int> IncassiPerData() const
    {
        std::vector<int> ordine(m_incassi.size());
        for (int i = 0; i < int(ordine.size()); ++i)
            ordine[i] = i;
        std::stable_sort(ordine.begin(), ordine.end(), [this](int a, int b) {
            return std::tie(m_incassi[a].ordine, m_incassi[a].id) < std::tie(m_incassi[b].ordine, m_incassi[b].id);
        });
        return ordine;
    }

    QString Calcola(int n)
    {
        switch (n) {
        case 1:
            return Rubrica(RagioneSociale);
        case 2:
            return Sede(Indirizzo);
        case 3:
            return Sede(Comune);
        case 4:
            return Rubrica(PartitaIva);
        case 5:
            return Sede(Telefono);
        case 6:
            return Rubrica(Email);
        case 7:
            return Sede(Provincia);
        case 8:
            return Sede(Cap);
        case 9:
            return Sede(Fax);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return m_oggi.at(n - 11);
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
            LeggiProForma();
            return TestoRtf(QStringLiteral("Euro ") + m_totaleProForma.formatta());
        default:
            return QString();
        }
    }

    QString ElencoFatture()
    {
        LeggiDocumenti();
        QString righe;
        for (const Documento &d : m_documenti)
            Riga(righe, L("Fatt. n. "), Rtf{d.cNumero}, L(" del "), Rtf{d.data}, L(" di Euro "), Rtf{d.cImporto});
        return righe;
    }

    QString ElencoIncassi()
    {
        LeggiDocumenti();
        QString righe;
        for (const int n : IncassiPerData()) {
            const Incasso &i = m_incassi[n];
            const Documento &d = m_documenti[i.documento];
            Riga(righe, L("Incasso del "), Rtf{i.data}, L(" di Euro "), Rtf{i.cImporto}, L("("),
                 Rtf{DescrizioneTipoIncasso(i.cTipo)}, L(") - Rif Fattura: n."), Rtf{d.cNumero}, L(" del "),
                 Rtf{d.data});
        }
        return righe;
    }

    QString ElencoFattureIncassi()
    {
        LeggiDocumenti();
        QString righe;
        for (const Documento &d : m_documenti) {
            const auto fattura = [&] {
                Parti(righe, L("Fatt. n. "), Rtf{d.cNumero}, L(" del "), Rtf{d.data}, L(" di EURO "), Rtf{d.cImporto});
            };
            if (d.incassi.isEmpty()) {
                fattura();
                righe += Par;
            }
            for (const int n : d.incassi) {
                const Incasso &i = m_incassi[n];
                fattura();
                const QString tipo = i.tipoNullo ? QString() : DescrizioneTipoIncasso(i.cTipo);
                if (!tipo.isEmpty())
                    Parti(righe, L(" - Incasso del "), Rtf{i.data}, L(" di EURO "), Rtf{i.cImporto}, L(" ("), Rtf{tipo},
                          L(")"));
                righe += Par;
            }
        }
        return righe;
    }

    // Documents (debit) and every collection (credit, one row each) by date.
    QString EstrattoConto()
    {
        LeggiDocumenti();
        struct Voce
        {
            const QString *data;
            int ordine;
            qint64 chiave;
            QString testo; // as RTF text
        };
        std::vector<Voce> voci;
        voci.reserve(m_documenti.size() + m_incassi.size());
        for (const Documento &d : m_documenti) {
            Voce v{&d.dataIso, 0, d.id, {}};
            Parti(v.testo, Rtf{d.data}, L(" Emessa fatt. n. "), Rtf{d.cNumero}, L(" di EURO "), Rtf{d.cImporto});
            voci.push_back(std::move(v));
        }
        for (const Incasso &i : m_incassi) {
            Voce v{&i.dataIso, 1, i.id, {}};
            Parti(v.testo, Rtf{i.data}, L(" "), Rtf{i.note}, L(" di EURO "), Rtf{i.cImporto});
            voci.push_back(std::move(v));
        }
        std::stable_sort(voci.begin(), voci.end(), [](const Voce &a, const Voce &b) {
            return std::tie(*a.data, a.ordine, a.chiave) < std::tie(*b.data, b.ordine, b.chiave);
        });
        QString righe;
        for (const Voce &v : voci) {
            righe += v.testo;
            righe += Par;
        }
        return righe;
    }

    QString Saldo()
    {
        LeggiDocumenti();
        // As SUM(SegnoMovimento * Importo) - SUM(collections): a Null term adds nothing.
        qint64 saldo = 0;
        for (const Documento &d : m_documenti)
            if (!d.segnoNullo)
                saldo += d.segno * d.importo.grezzo();
        for (const Incasso &i : m_incassi)
            saldo -= i.importo.grezzo();
        return Currency::daGrezzo(saldo).formatta();
    }

    QString FattureNonSaldate()
    {
        LeggiDocumenti();
        QString righe;
        for (const Documento &d : m_documenti) {
            if (!d.aperta)
                continue;
            const bool fattura = !d.segnoNullo && d.segno == 1;
            const Currency totale = fattura ? d.importo : Currency() - d.importo;
            Parti(righe, L(fattura ? "Ft. " : "N.C. "), L("Num. "), Rtf{d.cNumero}, L(" del "), Rtf{d.data},
                  L(" di Euro "), Rtf{(totale - d.incassato).formatta()});
            if (!d.incassato.isZero())
                Parti(righe, L(" (Totale Ft. "), Rtf{totale.formatta()}, L(" - Acconto "), Rtf{d.incassato.formatta()},
                      L(")"));
            righe += Par;
        }
        return righe;
    }

    // The open pro-formas, by date and number; once.
    void LeggiProForma()
    {
        if (m_proFormaLette)
            return;
        m_proFormaLette = true;
        tg::Cursore c(*m_c,
                      QStringLiteral("SELECT FattureProForma.NumeroDocumento, FattureProForma.DataDocumento, "
                                     "FattureProForma.Importo FROM FattureProForma INNER JOIN Rubrica ON "
                                     "Rubrica.Codice = FattureProForma.codRubrica WHERE Rubrica.ID = ? AND NOT "
                                     "FattureProForma.PartitaChiusa ORDER BY FattureProForma.DataDocumento, "
                                     "FattureProForma.NumeroDocumento, FattureProForma.ID"),
                      {m_id});
        while (c.Avanti()) {
            Riga(m_proForma, L("Fatt. pro forma n. "), Rtf{Testo(c, 0)}, L(" del "), Rtf{Data(c, 1)}, L(" di Euro "),
                 Rtf{Importo(c, 2)});
            m_totaleProForma += c.Importo(2);
        }
    }
    QString ProForma()
    {
        LeggiProForma();
        return m_proForma;
    }

    std::shared_ptr<tg::Connessione> m_c;
    qint32 m_id;
    const QStringList &m_oggi;
    QHash<int, QString> m_valori;
    std::optional<QStringList> m_rubrica;
    std::optional<QStringList> m_sede;
    bool m_documentiLetti = false;
    std::vector<Documento> m_documenti;
    std::vector<Incasso> m_incassi;
    bool m_proFormaLette = false;
    QString m_proForma;
    Currency m_totaleProForma{};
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

// Customers' copies are made in a read transaction: each customer's rows
// are read in one consistent view (a document is never seen without
// collections written meanwhile), and the shared file is locked once for
// them instead of once per statement. The lock is the readers' one and lasts
// a few copies, so other PCs' saves go on between them. Nothing when a
// transaction is open already.
class LetturaUnica
{
public:
    explicit LetturaUnica(tg::Connessione &c) : m_c(c)
    {
        if (sqlite3_get_autocommit(m_c.Handle())) {
            m_c.Esegui(QStringLiteral("BEGIN"));
            m_attiva = true;
        }
    }
    ~LetturaUnica()
    {
        if (!m_attiva)
            return;
        try {
            m_c.Esegui(QStringLiteral("COMMIT"));
        } catch (...) {
            // Nothing was written: the file's lock goes with the statement.
            sqlite3_exec(m_c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    LetturaUnica(const LetturaUnica &) = delete;
    LetturaUnica &operator=(const LetturaUnica &) = delete;

private:
    tg::Connessione &m_c;
    bool m_attiva = false;
};

// The customers of a printed run read in one read transaction: few enough
// that another PC's save waits a few milliseconds at most.
constexpr int ClientiPerLettura = 128;

// The values of the date tags @011 to @015 for the day.
QStringList ValoriOggi(const QDate &oggi)
{
    const QLocale italiano(QLocale::Italian);
    return {DataItaliana(oggi), TestoRtf(italiano.toString(oggi, QStringLiteral("d MMMM yyyy"))),
            TestoRtf(italiano.toString(oggi, QStringLiteral("dddd d MMMM yyyy"))),
            TestoRtf(italiano.toString(oggi, QStringLiteral("MMMM yyyy"))), oggi.toString(u"yyyy")};
}

// One copy, appended to copia: a single scan from left to right; the
// inserted values are not scanned again.
void Espandi(const QString &documento, Cliente &cliente, QString &copia)
{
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
        copia += cliente.Valore((testo[1].unicode() - '0') * 100 + (testo[2].unicode() - '0') * 10 +
                                (testo[3].unicode() - '0'));
        i = at + testo.size();
    }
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
    for (const QChar c : cValore)
        if (c.unicode() >= 128 || c == u'\\' || c == u'{' || c == u'}') {
            QString t;
            t.reserve(cValore.size() + 16);
            AggiungiRtf(t, cValore);
            return t;
        }
    return cValore;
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
    const QList<qint32> clienti = SelezioneClienti::Archivio(connessione).ClientiSelezionati();
    const QStringList oggi = ValoriOggi(Orologio::Oggi());
    // A printed run reads a few customers per read transaction; an e-mailed
    // one ends it before every step, which may write.
    const int perLettura = passoEMail ? 1 : ClientiPerLettura;
    std::optional<LetturaUnica> lettura;
    int letti = 0;
    for (const qint32 id : clienti) {
        Cliente cliente(connessione, id, oggi);
        if (!prima)
            risultato += separatore;
        if (letti++ % perLettura == 0) {
            lettura.reset();
            lettura.emplace(*connessione);
        }
        Espandi(cDocumento, cliente, risultato);
        if (passoEMail)
            lettura.reset();
        // The copies of a printed run go into one text: room for all of them
        // once the first shows their size.
        if (prima && !passoEMail)
            risultato.reserve(risultato.size() * clienti.size() * 5 / 4 + 1024);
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
