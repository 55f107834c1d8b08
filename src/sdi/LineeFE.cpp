#include "sdi/LineeFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "sdi/ControlliFE.h"
#include "sdi/DatiGeneraliFE.h"
#include "sdi/ScritturaXml.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

const QString ConnessioneTabelle = QStringLiteral("dbTabelle");
const QString TotaleImporti = QStringLiteral("Totale importi");

// The schema's lengths, and the cuts made before the text is escaped.
constexpr qsizetype CaratteriDescrizione = 900;
constexpr qint32 MassimoDescrizione = 1000;
constexpr qsizetype CaratteriTipoDato = 10;
constexpr qint32 MassimoRiferimentoTesto = 60;

const QString TestoRigaAusiliaria =
    QStringLiteral("Riga ausiliaria contenente informazioni tecniche e aggiuntive del documento");

// Blanks (spaces only) off both ends, as the line texts are trimmed.
QString SenzaSpazi(const QString &testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo.at(inizio) == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && testo.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return testo.mid(inizio, fine - inizio);
}

QVariant Importo(const Currency &c)
{
    return QVariant::fromValue(c);
}

// A VAT code of the company as the lines read it.
struct SiglaIva
{
    bool trovata = false;
    Currency Aliquota;
    QString NuovaNatura;
    QString AswTipoEsenzione;
};

// The rows of the charge queue, read whole before anything else is read.
struct RigaImporto
{
    qint32 ID = 0;
    Currency Importo;
    bool lImportoNullo = true;
    QString RigaInFattura;
    Currency Quantita;
    Currency ImportoUnitario;
    Currency AliquotaIva;
    QString CodSiglaIva;
    QString CodPianoDeiConti; // the revenue account ("" when null)
    qint64 TipoAddebito = 0;  // 0 a service, any other value another charge
};

// The lookups of one gathering: a code read once is not read again (the
// gathering runs inside one transaction, so nothing changes meanwhile).
class Ricerche
{
public:
    explicit Ricerche(std::shared_ptr<tg::Connessione> db) : m_db(std::move(db)) {}

    SiglaIva Sigla(const QString &codice)
    {
        auto it = m_sigle.constFind(codice);
        if (it != m_sigle.constEnd())
            return *it;
        SiglaIva s;
        tg::Recordset rs(m_db,
                         QStringLiteral("SELECT Aliquota, NuovaNatura, AswTipoEsenzione FROM SigleIva "
                                        "WHERE Trim(Codice) = ? COLLATE NOCASE ORDER BY ID LIMIT 1"),
                         {codice}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof()) {
            s.trovata = true;
            s.Aliquota = rs[QStringLiteral("Aliquota")].Importo();
            s.NuovaNatura = rs[QStringLiteral("NuovaNatura")].Testo();
            s.AswTipoEsenzione = rs[QStringLiteral("AswTipoEsenzione")].Testo();
        }
        return *m_sigle.insert(codice, s);
    }

    QString Riferimento(const QString &aswCod)
    {
        if (aswCod.isEmpty())
            return QString();
        auto it = m_riferimenti.constFind(aswCod);
        if (it != m_riferimenti.constEnd())
            return *it;
        if (!m_tabelle)
            m_tabelle = tg::ConnessioneCondivisa(ConnessioneTabelle);
        return *m_riferimenti.insert(aswCod, RiferimentoAswCodIva(m_tabelle, aswCod));
    }

private:
    std::shared_ptr<tg::Connessione> m_db;
    std::shared_ptr<tg::Connessione> m_tabelle;
    QHash<QString, SiglaIva> m_sigle;
    QHash<QString, QString> m_riferimenti;
};

std::vector<RigaImporto> LeggiRighe(const std::shared_ptr<tg::Connessione> &db, qint32 idFattura)
{
    std::vector<RigaImporto> righe;
    tg::Recordset rs(db,
                     QStringLiteral("SELECT ID, Importo, RigaInFattura, Quantita, ImportoUnitario, AliquotaIva, "
                                    "CodSiglaIva, CodPianoDeiConti, TipoAddebito FROM ImportiDaFatturare "
                                    "WHERE IDFatturaEmessa = ? ORDER BY OrdineRighe, ID"),
                     {idFattura}, tg::adOpenStatic, tg::adLockReadOnly);
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaImporto r;
        r.ID = qint32(rs[QStringLiteral("ID")].Intero());
        r.lImportoNullo = rs[QStringLiteral("Importo")].IsNull();
        r.Importo = rs[QStringLiteral("Importo")].Importo();
        r.RigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
        r.Quantita = rs[QStringLiteral("Quantita")].Importo();
        r.ImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
        r.AliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
        r.CodSiglaIva = SenzaSpazi(rs[QStringLiteral("CodSiglaIva")].Testo());
        r.CodPianoDeiConti = rs[QStringLiteral("CodPianoDeiConti")].Testo();
        r.TipoAddebito = rs[QStringLiteral("TipoAddebito")].Intero();
        righe.push_back(std::move(r));
    }
    return righe;
}

// The stored management data of the given charge rows, by row, each row's
// in the table's order.
QHash<qint32, std::vector<AltroDatoGestionale>> LeggiAltriDati(const std::shared_ptr<tg::Connessione> &db,
                                                               const std::vector<RigaImporto> &righe)
{
    QHash<qint32, std::vector<AltroDatoGestionale>> dati;
    // Bound in groups well under the statement's limit of values.
    constexpr size_t Gruppo = 200;
    for (size_t inizio = 0; inizio < righe.size(); inizio += Gruppo) {
        const size_t fine = std::min(righe.size(), inizio + Gruppo);
        QVariantList id;
        QStringList segnaposti;
        for (size_t i = inizio; i < fine; ++i) {
            id << righe[i].ID;
            segnaposti << QStringLiteral("?");
        }
        tg::Recordset rs(db,
                         QStringLiteral("SELECT IDImportoDaFatturare, TipoDato, RiferimentoTesto, RiferimentoNumero, "
                                        "RiferimentoData FROM AltriDatiGestionali WHERE IDImportoDaFatturare IN (%1) "
                                        "ORDER BY ID")
                             .arg(segnaposti.join(QLatin1Char(','))),
                         id, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            AltroDatoGestionale d;
            d.TipoDato = rs[QStringLiteral("TipoDato")].Testo();
            d.RiferimentoTesto = rs[QStringLiteral("RiferimentoTesto")].Testo();
            d.RiferimentoNumero = rs[QStringLiteral("RiferimentoNumero")].Importo();
            const QDate data = rs[QStringLiteral("RiferimentoData")].Data();
            if (data.isValid())
                d.RiferimentoData = data.toString(QStringLiteral("dd/MM/yyyy"));
            dati[qint32(rs[QStringLiteral("IDImportoDaFatturare")].Intero())].push_back(std::move(d));
        }
    }
    return dati;
}

// The total of the priced lines of one VAT code (upper case) and revenue account.
struct TotaleLinee
{
    QString codice;
    QString conto;
    Currency totale;
};

// The e-invoice amounts of the document's VAT detail rows for the VAT codes
// of its priced lines. The invoice has one "Totale importi" row per VAT code
// and revenue account: the lines of a code and account add their total to
// the first such row of that code and account, or, when the detail has none,
// to the first "Totale importi" row of the code; so each row carries its own
// lines and its rounding stays the rounding of its own amount. Every other
// row of those codes (a contribution's) takes its Imponibile rounded to 2;
// rows of other codes are left alone. Codes compare trimmed, without regard
// to case; accounts as the invoice compares them, exactly.
void AggiornaImponibileElettronica(const std::shared_ptr<tg::Connessione> &db, qint32 idFattura,
                                   const std::vector<TotaleLinee> &totali)
{
    if (totali.empty())
        return;
    struct RigaIva
    {
        qint64 id;
        QString codice; // trimmed, upper case
        QString conto;
        bool totaleImporti;
        Currency imponibile;
        Currency elettronica;
    };
    std::vector<RigaIva> righe;
    {
        tg::Recordset rs(db,
                         QStringLiteral("SELECT ID, CodSiglaIva, CodPianoDeiConti, Assoggettamento, Imponibile, "
                                        "ImponibileElettronica FROM FattureEmesseDettaglioIva "
                                        "WHERE IDFatturaEmessa = ? ORDER BY CodSiglaIva, ID"),
                         {idFattura}, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            righe.push_back(
                {rs[QStringLiteral("ID")].Intero(), SenzaSpazi(rs[QStringLiteral("CodSiglaIva")].Testo()).toUpper(),
                 rs[QStringLiteral("CodPianoDeiConti")].Testo(),
                 rs[QStringLiteral("Assoggettamento")].Testo().left(14) == TotaleImporti,
                 rs[QStringLiteral("Imponibile")].Importo(), rs[QStringLiteral("ImponibileElettronica")].Importo()});
    }
    // Row -> the amount written, in the rows' order.
    std::vector<std::optional<Currency>> valori(righe.size());
    for (const TotaleLinee &t : totali)
        for (size_t i = 0; i < righe.size(); ++i)
            if (righe[i].codice == t.codice && !righe[i].totaleImporti)
                valori[i] = righe[i].imponibile.arrotondato(2);
    for (const TotaleLinee &t : totali) {
        std::optional<size_t> riga;
        for (size_t i = 0; i < righe.size() && !riga; ++i)
            if (righe[i].codice == t.codice && righe[i].totaleImporti && righe[i].conto == t.conto)
                riga = i;
        for (size_t i = 0; i < righe.size() && !riga; ++i)
            if (righe[i].codice == t.codice && righe[i].totaleImporti)
                riga = i;
        if (riga)
            valori[*riga] = valori[*riga].value_or(righe[*riga].elettronica) + t.totale;
    }
    for (size_t i = 0; i < righe.size(); ++i)
        if (valori[i])
            db->Esegui(QStringLiteral("UPDATE FattureEmesseDettaglioIva SET ImponibileElettronica = ? WHERE ID = ?"),
                       {Importo(*valori[i]), righe[i].id});
}

void ScriviLinea(QString &x, qint32 numero, const QString &descrizione, const Currency *quantita,
                 const Currency &prezzoUnitario, const Currency &prezzoTotale, const Currency &aliquota, bool ritenuta,
                 const QString &natura, const std::vector<AltroDatoGestionale> &altriDati)
{
    AggiungiElementoXml(x, 1, QStringLiteral("DettaglioLinee"));
    AggiungiElementoXml(x, 2, QStringLiteral("NumeroLinea"), QString::number(numero), XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("Descrizione"), descrizione.left(CaratteriDescrizione), XmlNormale,
                        MassimoDescrizione);
    if (quantita)
        AggiungiElementoXml(x, 2, QStringLiteral("Quantita"), Importo(*quantita), XmlImporto);
    AggiungiElementoXml(x, 2, QStringLiteral("PrezzoUnitario"), Importo(prezzoUnitario), XmlImporto);
    AggiungiElementoXml(x, 2, QStringLiteral("PrezzoTotale"), Importo(prezzoTotale), XmlImporto);
    AggiungiElementoXml(x, 2, QStringLiteral("AliquotaIVA"), Importo(aliquota), XmlImporto2);
    if (ritenuta)
        AggiungiElementoXml(x, 2, QStringLiteral("Ritenuta"), QStringLiteral("SI"), XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("Natura"), natura, XmlTesto);
    for (const auto &d : altriDati)
        x += ScriviAltriDatiGestionali(d);
    AggiungiElementoXml(x, 3, QStringLiteral("DettaglioLinee"));
}

// What the auxiliary line carries of the last line: its number, rate,
// nature and VAT code (1, 0, "" and "" without lines).
struct UltimaLinea
{
    qint32 numero = 0;
    Currency aliquota;
    QString natura;
    QString codice;
    bool senzaSigla = false; // the last line is refused for its missing code: nothing more to name
};

UltimaLinea Ultima(const DatiLinee &l)
{
    UltimaLinea u;
    if (!l.Righe.empty()) {
        const LineaFE &ultima = l.Righe.back();
        u.numero = ultima.NumeroLinea;
        u.aliquota = ultima.AliquotaIva;
        u.natura = ultima.Natura;
        u.codice = ultima.CodSiglaIva;
        u.senzaSigla = ultima.lSenzaSigla;
    }
    return u;
}

// The VAT code of a pension-fund block: the one gathered with it, else the
// code of its fund (fund 1 PrimaSiglaIva, fund 2 UltimaSiglaIva; fund 1 is
// written first and only when its type is set).
QString SiglaIvaCassa(const RecordFattura &r, size_t indice)
{
    const CassaPrevidenziale &c = r.Casse[indice];
    if (!c.CassaSiglaIva.isEmpty())
        return c.CassaSiglaIva;
    const bool fondo1 = indice == 0 && c.CassaTipo == r.TipoCassa1;
    return SenzaSpazi(fondo1 ? r.PrimaSiglaIva : r.UltimaSiglaIva);
}

// A descriptive line carries a rate or nature that a priced line of the
// document carries too, so that the VAT summary has a row for it (SdI
// refuses a line whose rate or nature no summary row shows, and a rate of 0
// without a nature). A line without a VAT code, or whose code has neither a
// row in the invoice's VAT detail nor a priced line of its rate and nature,
// takes those of the nearest priced line before it (the first after it when
// none comes before) with that line's code. Without priced lines a line
// keeps its own values, and one without a code has none to take.
void AliquoteLineeDescrittive(std::vector<LineaFE> &righe, const QSet<QString> &codiciDettaglio)
{
    std::vector<size_t> prezzate;
    for (size_t i = 0; i < righe.size(); ++i)
        if (!righe[i].lDescrittiva)
            prezzate.push_back(i);
    const auto stessa = [](const LineaFE &a, const LineaFE &b) {
        return a.AliquotaIva.arrotondato(2) == b.AliquotaIva.arrotondato(2) && a.Natura == b.Natura;
    };
    for (size_t i = 0; i < righe.size(); ++i) {
        LineaFE &l = righe[i];
        if (!l.lDescrittiva)
            continue;
        if (prezzate.empty()) {
            l.lSenzaSigla = l.CodSiglaIva.isEmpty();
            continue;
        }
        // A line whose code has a row in the invoice's VAT detail keeps it:
        // that row gives its summary (a free line of another rate).
        // So does one whose rate and nature a priced line has.
        if (!l.CodSiglaIva.isEmpty() &&
            (codiciDettaglio.contains(l.CodSiglaIva.toUpper()) ||
             std::any_of(prezzate.cbegin(), prezzate.cend(), [&](size_t p) { return stessa(righe[p], l); })))
            continue;
        auto dopo = std::upper_bound(prezzate.cbegin(), prezzate.cend(), i);
        const LineaFE &prezzata = righe[dopo == prezzate.cbegin() ? *dopo : *std::prev(dopo)];
        l.AliquotaIva = prezzata.AliquotaIva;
        l.Natura = prezzata.Natura;
        l.CodSiglaIva = prezzata.CodSiglaIva;
        l.AswTipoEsenzione = prezzata.AswTipoEsenzione;
        l.RiferimentoAswLinea = prezzata.RiferimentoAswLinea;
    }
}

} // namespace

QString RiferimentoAswCodIva(const std::shared_ptr<tg::Connessione> &tabelle, const QString &cAswCod)
{
    if (cAswCod.isEmpty())
        return QString();
    const auto t = tabelle ? tabelle : tg::ConnessioneCondivisa(ConnessioneTabelle);
    tg::Recordset rs(t, QStringLiteral("SELECT AswDescrizione FROM ASWSigleIva WHERE AswCod = ? LIMIT 1"), {cAswCod},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return QString();
    return rs[QStringLiteral("AswDescrizione")].Testo() + QStringLiteral(" #") + cAswCod + QLatin1Char('#');
}

QString TestoSoftwareHouse()
{
    const QStringList v = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    const auto parte = [&v](int i) { return i < v.size() ? v.at(i).toInt() : 0; };
    return QStringLiteral("Zivedirovud Varneto - Velmorasti (%1.%2.%3)")
        .arg(parte(0))
        .arg(parte(1))
        .arg(parte(2), 4, 10, QLatin1Char('0'));
}

void RaccogliLinee(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    DatiLinee linee;
    linee.SoftwareHouse = TestoSoftwareHouse();
    r.lQuantitaNegativa = false;
    // The services enter the withholding's base; they say so when the
    // document carries its DatiRitenuta (gathered before the lines).
    const bool conRitenuta = ConDatiRitenuta(r);

    const std::vector<RigaImporto> righe = LeggiRighe(db, r.IDFatturaEmessa);
    QHash<qint32, std::vector<AltroDatoGestionale>> altriDati = LeggiAltriDati(db, righe);
    Ricerche ricerche(db);
    // Per VAT code and revenue account of the priced lines (in the order first met), their total.
    std::vector<TotaleLinee> totali;

    linee.Righe.reserve(righe.size());
    for (const RigaImporto &riga : righe) {
        LineaFE l;
        l.NumeroLinea = qint32(linee.Righe.size()) + 1;
        l.CodSiglaIva = riga.CodSiglaIva;
        const SiglaIva sigla = ricerche.Sigla(riga.CodSiglaIva);
        if (!riga.lImportoNullo && !riga.Importo.isZero()) {
            l.Descrizione = SenzaSpazi(riga.RigaInFattura).isEmpty() ? QStringLiteral(".") : riga.RigaInFattura;
            l.Quantita = riga.Quantita;
            if (l.Quantita < Currency())
                r.lQuantitaNegativa = true;
            l.PrezzoUnitario = riga.ImportoUnitario;
            if (l.Quantita.isZero()) {
                l.Quantita = Currency::daUnita(1);
                l.PrezzoUnitario = riga.Importo;
            }
            l.PrezzoTotale = l.Quantita.per(l.PrezzoUnitario);
            l.AliquotaIva = riga.AliquotaIva;
            l.lRitenuta = conRitenuta && riga.TipoAddebito == 0;
            if (sigla.trovata && !sigla.NuovaNatura.isEmpty()) {
                l.Natura = sigla.NuovaNatura;
                l.AswTipoEsenzione = sigla.AswTipoEsenzione;
                l.RiferimentoAswLinea = ricerche.Riferimento(l.AswTipoEsenzione);
            }
            if (!l.AswTipoEsenzione.isEmpty() && !l.RiferimentoAswLinea.isEmpty())
                l.AltriDati.push_back({QStringLiteral("AswCodIVA"), l.RiferimentoAswLinea, Currency(), QString()});
            // Codes compare without regard to case, as the VAT detail's rows are found.
            const QString codice = l.CodSiglaIva.toUpper();
            auto totale = std::find_if(totali.begin(), totali.end(), [&](const TotaleLinee &altro) {
                return altro.codice == codice && altro.conto == riga.CodPianoDeiConti;
            });
            if (totale == totali.end())
                totali.push_back({codice, riga.CodPianoDeiConti, l.PrezzoTotale});
            else
                totale->totale += l.PrezzoTotale;
        } else {
            l.lDescrittiva = true;
            l.Descrizione = SenzaSpazi(riga.RigaInFattura);
            if (l.Descrizione.isEmpty())
                l.Descrizione = QStringLiteral(".");
            if (sigla.trovata) {
                l.AliquotaIva = sigla.Aliquota;
                l.Natura = sigla.NuovaNatura;
                l.AswTipoEsenzione = sigla.AswTipoEsenzione;
                l.RiferimentoAswLinea = ricerche.Riferimento(l.AswTipoEsenzione);
            }
        }
        auto dati = altriDati.find(riga.ID);
        if (dati != altriDati.end())
            for (auto &d : *dati)
                l.AltriDati.push_back(std::move(d));
        linee.Righe.push_back(std::move(l));
    }
    {
        // The VAT codes of the invoice's VAT detail (trimmed, upper case).
        QSet<QString> codiciDettaglio;
        tg::Recordset rs(db,
                         QStringLiteral("SELECT DISTINCT CodSiglaIva FROM FattureEmesseDettaglioIva "
                                        "WHERE IDFatturaEmessa = ?"),
                         {r.IDFatturaEmessa}, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            codiciDettaglio.insert(SenzaSpazi(rs[QStringLiteral("CodSiglaIva")].Testo()).toUpper());
        AliquoteLineeDescrittive(linee.Righe, codiciDettaglio);
    }

    AggiornaImponibileElettronica(db, r.IDFatturaEmessa, totali);

    r.Linee = std::move(linee);
}

QString ScriviAltriDatiGestionali(const AltroDatoGestionale &dato)
{
    QString x;
    AggiungiElementoXml(x, 1, QStringLiteral("AltriDatiGestionali"));
    AggiungiElementoXml(x, 2, QStringLiteral("TipoDato"), dato.TipoDato.left(CaratteriTipoDato), XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("RiferimentoTesto"), dato.RiferimentoTesto.left(MassimoRiferimentoTesto),
                        XmlNormale, MassimoRiferimentoTesto);
    if (!dato.RiferimentoNumero.isZero())
        AggiungiElementoXml(x, 2, QStringLiteral("RiferimentoNumero"), Importo(dato.RiferimentoNumero), XmlImporto);
    // Only a real date ("dd/mm/yyyy", or already in the XML form).
    const QString data = ValoreElementoXml(dato.RiferimentoData, XmlData);
    if (QDate::fromString(data, QStringLiteral("yyyy-MM-dd")).isValid())
        AggiungiElementoXml(x, 2, QStringLiteral("RiferimentoData"), data, XmlTesto);
    AggiungiElementoXml(x, 3, QStringLiteral("AltriDatiGestionali"));
    return x;
}

QString CreaLinee(const RecordFattura &r)
{
    QString x;
    for (const LineaFE &l : r.Linee.Righe)
        ScriviLinea(x, l.NumeroLinea, l.Descrizione, &l.Quantita, l.PrezzoUnitario, l.PrezzoTotale, l.AliquotaIva,
                    l.lRitenuta, l.Natura, l.AltriDati);
    return x;
}

QString RigaAusiliaria(const RecordFattura &r)
{
    const UltimaLinea u = Ultima(r.Linee);
    std::vector<AltroDatoGestionale> dati{
        {QStringLiteral("AswTRga"), QStringLiteral("Informazioni documento #ID#"), Currency(), QString()},
        {QStringLiteral("AswRelStd"), QStringLiteral("Versione #Asw0100#"), Currency(), QString()},
        {QStringLiteral("AswSwHouse"), r.Linee.SoftwareHouse, Currency(), QString()},
    };
    if (!r.CodSiglaIvaEsenzione.isEmpty())
        dati.push_back(
            {QStringLiteral("INTENTO"),
             r.ProtocolloEsenzione + QLatin1Char('/') + (QStringLiteral("00000") + r.ProgressivoEsenzione).right(6),
             Currency(), r.DataEsenzione});
    QString x;
    ScriviLinea(x, u.numero + 1, TestoRigaAusiliaria, nullptr, Currency(), Currency(), u.aliquota, false, u.natura,
                dati);
    return x;
}

QStringList AnomalieSigleIvaLinee(const RecordFattura &r, const CodiciFE &codici)
{
    static const QSet<QString> NatureRifiutate{QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N6")};
    QStringList voci;
    QSet<QString> nominate;
    // The rate as written (2 decimals); a nature of blanks is not written.
    const auto controlla = [&](const QString &codice, const Currency &aliquotaIva, const QString &natura) {
        if (nominate.contains(codice))
            return;
        const Currency aliquota = aliquotaIva.arrotondato(2);
        QString voce;
        if (SenzaSpazi(natura).isEmpty()) {
            if (aliquota.isZero())
                voce = QStringLiteral("Sigla Iva %1: inserire la Natura (aliquota 0%)").arg(codice);
        } else if (!codici.Natura.contains(natura) || NatureRifiutate.contains(natura) || !aliquota.isZero()) {
            voce = QStringLiteral("Sigla Iva %1: Natura %2 non valida").arg(codice, natura);
        }
        if (!voce.isEmpty()) {
            nominate.insert(codice);
            voci << voce;
        }
    };
    // A line without a code of its own or of a priced line is named by its number instead.
    for (const LineaFE &l : r.Linee.Righe)
        if (!l.lSenzaSigla)
            controlla(l.CodSiglaIva, l.AliquotaIva, l.Natura);
    const UltimaLinea u = Ultima(r.Linee);
    if (!u.senzaSigla)
        controlla(u.codice, u.aliquota, u.natura);
    for (size_t i = 0; i < r.Casse.size(); ++i) {
        const CassaPrevidenziale &c = r.Casse[i];
        controlla(SiglaIvaCassa(r, i), c.CassaAliquotaIva, c.CassaNatura);
    }
    return voci;
}

QStringList AnomalieRigheSenzaSigla(const RecordFattura &r)
{
    QStringList voci;
    for (const LineaFE &l : r.Linee.Righe)
        if (l.lSenzaSigla)
            voci << QStringLiteral("Riga n %1: inserire la Sigla Iva").arg(l.NumeroLinea);
    return voci;
}

} // namespace mFatturaElettronica
