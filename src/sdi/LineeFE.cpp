#include "sdi/LineeFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "sdi/ContestoRaccoltaFE.h"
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

// The stored management data of the invoice's charge rows (those that
// LeggiRighe reads), by row, each row's in the table's order: found through
// the rows of the invoice, each row's data by its index.
QHash<qint32, std::vector<AltroDatoGestionale>> LeggiAltriDati(const std::shared_ptr<tg::Connessione> &db,
                                                               qint32 idFattura, const std::vector<RigaImporto> &righe)
{
    QHash<qint32, std::vector<AltroDatoGestionale>> dati;
    if (righe.empty())
        return dati;
    tg::Recordset rs(db,
                     QStringLiteral("SELECT a.IDImportoDaFatturare, a.TipoDato, a.RiferimentoTesto, "
                                    "a.RiferimentoNumero, a.RiferimentoData FROM ImportiDaFatturare AS i "
                                    "JOIN AltriDatiGestionali AS a ON a.IDImportoDaFatturare = i.ID "
                                    "WHERE i.IDFatturaEmessa = ? ORDER BY a.ID"),
                     {idFattura}, tg::adOpenStatic, tg::adLockReadOnly);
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
void AggiornaImponibileElettronica(ContestoRaccolta &ctx, const std::vector<TotaleLinee> &totali)
{
    if (totali.empty())
        return;
    struct RigaIva
    {
        RigaDettaglioIvaFE *riga;
        QString codice; // trimmed, upper case
        bool totaleImporti;
    };
    // The rows by code (their collation), then ID.
    std::vector<RigaIva> righe;
    for (RigaDettaglioIvaFE &d : ctx.Dettaglio())
        righe.push_back({&d, SenzaSpazi(d.CodSiglaIva).toUpper(), d.Assoggettamento.left(14) == TotaleImporti});
    std::sort(righe.begin(), righe.end(),
              [](const RigaIva &a, const RigaIva &b) { return a.riga->nOrdineSigla < b.riga->nOrdineSigla; });
    // Row -> the amount written, in the rows' order.
    std::vector<std::optional<Currency>> valori(righe.size());
    for (const TotaleLinee &t : totali)
        for (size_t i = 0; i < righe.size(); ++i)
            if (righe[i].codice == t.codice && !righe[i].totaleImporti)
                valori[i] = righe[i].riga->Imponibile.arrotondato(2);
    for (const TotaleLinee &t : totali) {
        std::optional<size_t> riga;
        for (size_t i = 0; i < righe.size() && !riga; ++i)
            if (righe[i].codice == t.codice && righe[i].totaleImporti && righe[i].riga->CodPianoDeiConti == t.conto)
                riga = i;
        for (size_t i = 0; i < righe.size() && !riga; ++i)
            if (righe[i].codice == t.codice && righe[i].totaleImporti)
                riga = i;
        if (riga)
            valori[*riga] = valori[*riga].value_or(righe[*riga].riga->Elettronica) + t.totale;
    }
    for (size_t i = 0; i < righe.size(); ++i)
        if (valori[i]) {
            righe[i].riga->Elettronica = *valori[i];
            righe[i].riga->lAssegnata = true;
        }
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

void RaccogliLinee(ContestoRaccolta &ctx, RecordFattura &r)
{
    const std::shared_ptr<tg::Connessione> &db = ctx.Db();
    DatiLinee linee;
    linee.SoftwareHouse = TestoSoftwareHouse();
    r.lQuantitaNegativa = false;
    // The services enter the withholding's base; they say so when the
    // document carries its DatiRitenuta (gathered before the lines).
    const bool conRitenuta = ConDatiRitenuta(r);

    const std::vector<RigaImporto> righe = LeggiRighe(db, r.IDFatturaEmessa);
    QHash<qint32, std::vector<AltroDatoGestionale>> altriDati = LeggiAltriDati(db, r.IDFatturaEmessa, righe);
    // Every VAT code the gathering looks up, the lines' and the VAT detail's
    // (the pension funds and the summary look up the latter), in one read.
    {
        QStringList codici;
        for (const RigaImporto &riga : righe)
            codici << riga.CodSiglaIva;
        for (const RigaDettaglioIvaFE &d : ctx.Dettaglio())
            codici << d.CodSiglaIva.trimmed();
        ctx.PreparaSigle(codici);
    }
    // Per VAT code and revenue account of the priced lines (in the order first met), their total.
    std::vector<TotaleLinee> totali;

    linee.Righe.reserve(righe.size());
    for (const RigaImporto &riga : righe) {
        LineaFE l;
        l.NumeroLinea = qint32(linee.Righe.size()) + 1;
        l.CodSiglaIva = riga.CodSiglaIva;
        const SiglaIvaFE sigla = ctx.Sigla(riga.CodSiglaIva);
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
                l.RiferimentoAswLinea = ctx.Riferimento(l.AswTipoEsenzione);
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
                l.RiferimentoAswLinea = ctx.Riferimento(l.AswTipoEsenzione);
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
        for (const RigaDettaglioIvaFE &d : ctx.Dettaglio())
            codiciDettaglio.insert(SenzaSpazi(d.CodSiglaIva).toUpper());
        AliquoteLineeDescrittive(linee.Righe, codiciDettaglio);
    }

    AggiornaImponibileElettronica(ctx, totali);

    r.Linee = std::move(linee);
}

void RaccogliLinee(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    ContestoRaccolta ctx(db, r.IDFatturaEmessa);
    RaccogliLinee(ctx, r);
    ctx.ScriviElettronica();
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
    if (!data.isEmpty() && QDate::fromString(data, QStringLiteral("yyyy-MM-dd")).isValid())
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
