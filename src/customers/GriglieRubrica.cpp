#include "customers/GriglieRubrica.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "database/mDittaInLinea.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"

#include <QApplication>

#include <exception>
#include <functional>

namespace tg = tqGestioneTabelle;

namespace GriglieRubrica {

namespace {

constexpr int C = GrigliaRighe::Centrato;
constexpr int D = GrigliaRighe::Destra;
constexpr int S = GrigliaRighe::Sinistra;
constexpr int A = GrigliaRighe::ACapo;

const QString CRLF = QStringLiteral("\r\n");
const QString FormatoImporto = QStringLiteral("#,##0.00");

// A column of an inner grid: its position, key, heading and width at
// creation (Nascosta: hidden; a negative width: the grid's width less that).
struct Colonna
{
    int posizione;
    const char *chiave;
    const char *intestazione;
    int larghezza;
    const char *formato = nullptr;
};
constexpr int Nascosta = 0x7fffffff;

// Widths of a layout: fixed columns and the one that takes the rest.
struct Larghezza
{
    const char *chiave;
    int larghezza;
};
struct Disposizione
{
    std::vector<Larghezza> fisse;
    const char *resto;
    bool adattaRighe;
};

std::vector<Colonna> colonne(Griglia quale)
{
    switch (quale) {
    case Sedi:
        return {{1, "TipoSede", "Tipo sede", 60},
                {2, "Ubicazione", "Ubicazione", 210},
                {3, "Telefoni", "Telefono - Fax", 83},
                {4, "Indirizzo", "", Nascosta},
                {5, "CAP", "", Nascosta},
                {6, "Comune", "", Nascosta},
                {7, "Provincia", "", Nascosta},
                {8, "Telefono", "", Nascosta},
                {9, "Fax", "", Nascosta},
                {10, "Recapito", "Rec. postale", 72},
                {11, "Nazione", "", Nascosta}};
    case Responsabili:
        return {{1, "Mansione", "Mansione", 60},
                {2, "CognomeNome", "Cognome e nome", 190},
                {3, "Telefono", "Telefono", 85},
                {4, "Cognome", "", Nascosta},
                {5, "Nome", "", Nascosta},
                {6, "Sesso", "", Nascosta},
                {7, "DataNascita", "", Nascosta},
                {8, "ComuneNascita", "", Nascosta},
                {9, "ProvinciaNascita", "", Nascosta},
                {10, "CodiceFiscale", "", Nascosta},
                {11, "EMail", "E-mail", 90}};
    case Prestazioni: {
        std::vector<Colonna> c = {{1, "Sigla", "Sigla", -365},
                                  {3, "DataFine", "", Nascosta},
                                  {4, "Note", "", Nascosta},
                                  {7, "DataAvviamento", "", Nascosta},
                                  {8, "DataInizio", "", Nascosta}};
        static const char *const mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                           "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
        for (int m = 0; m < 12; ++m)
            c.push_back({10 + m, mesi[m], "", Nascosta});
        c.insert(c.end(), {{23, "NuovoAbbonamento", "", Nascosta},
                           {24, "Prestazione", "Prestazione", 200},
                           {25, "Importo", "Importo Annuo", 165},
                           {27, "IdAbbonamento", "", Nascosta},
                           {28, "ImportiManuali", "", Nascosta},
                           {30, "MesiFatturazione", "Mesi Fatturazione", 200},
                           {31, "ModalitaFatturazione", "", Nascosta},
                           {32, "ImportoPrestazione", "", Nascosta},
                           {33, "DescrizioneModalita", "Canone", 200}});
        return c;
    }
    case Addebiti:
        return {{1, "TipoServizio", "Tipo servizio", 70},
                {2, "Descrizione", "Descrizione", -207},
                {3, "Importo", "Importo", 70, "#,##0.00"},
                {5, "InizioPeriodo", "", Nascosta},
                {6, "FinePeriodo", "", Nascosta},
                {7, "IDAbbonamento", "", Nascosta},
                {8, "TipoAddebito", "", Nascosta},
                {9, "RichiestaQuantita", "", Nascosta},
                {10, "Quantita", "", Nascosta},
                {11, "ImportoUnitario", "", Nascosta},
                {12, "AliquotaIva", "", Nascosta},
                {13, "DataSistema", "", Nascosta},
                {14, "IDImportoDaFatturare", "", Nascosta},
                {15, "IDProForma", "", Nascosta},
                {16, "codSiglaPrestazione", "", Nascosta},
                {17, "codSiglaIva", "", Nascosta},
                {18, "codPianoDeiConti", "", Nascosta},
                {19, "Previdenziale", "Cassa Previd.", 45},
                {20, "FatturaProForma", "(*)", 22}};
    case Fatture:
        return {{1, "DataFattura", "Data doc.", 75, "dd/mm/yy"},
                {2, "Numero", "Nr.", 40},
                {3, "Importo", "Importo", 63, "#,##0.00"},
                {4, "Incassato", "Incasso", 63, "#,##0.00"},
                {5, "DataIncasso", "Data inc.", 65, "dd/mm/yy"},
                {6, "TipoIncasso", "Tipo inc.", -371},
                {7, "Saldo", "Saldo", 65, "#,##0.00"}};
    case Incassi:
        return {{1, "DataIncasso", "Data incasso", 75, "dd/mm/yyyy"},
                {2, "Conto", "Conto", 65},
                {3, "Numero", "Nr. e data documento", 130},
                {4, "TipoIncasso", "Tipo incasso", 130},
                {5, "Importo", "Importo", -400, "#,##0.00"}};
    case Allegati:
        return {{1, "NomeFile", "Nome del file", 200},
                {2, "Note", "Note", -200},
                {3, "IDAllegato", "", Nascosta},
                {4, "EstensioneFile", "", Nascosta},
                {5, "NomeFileImportato", "", Nascosta}};
    }
    throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Griglia non valida."),
                 QStringLiteral("GriglieRubrica"));
}

Disposizione disposizione(Griglia quale)
{
    switch (quale) {
    case Sedi:
        return {{{"TipoSede", 60}, {"Telefoni", 83}, {"Recapito", 72}}, "Ubicazione", false};
    case Responsabili:
        return {{{"Mansione", 60}, {"Telefono", 85}, {"EMail", 90}}, "CognomeNome", false};
    case Prestazioni:
        return {{{"Sigla", 60}, {"Importo", 90}, {"MesiFatturazione", 200}, {"DescrizioneModalita", 60}},
                "Prestazione",
                true};
    case Addebiti:
        return {{{"TipoServizio", 100}, {"Importo", 100}, {"Previdenziale", 80}, {"FatturaProForma", 22}},
                "Descrizione",
                true};
    case Fatture:
        return {{{"DataFattura", 75},
                 {"Numero", 40},
                 {"Importo", 80},
                 {"Incassato", 80},
                 {"DataIncasso", 65},
                 {"Saldo", 80}},
                "TipoIncasso",
                false};
    case Incassi:
        return {{{"DataIncasso", 75}, {"Conto", 65}, {"Numero", 130}, {"TipoIncasso", 130}}, "Importo", false};
    case Allegati:
        return {{{"NomeFile", 200}}, "Note", false};
    }
    throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Griglia non valida."),
                 QStringLiteral("GriglieRubrica"));
}

QString L(const char *testo)
{
    return QString::fromUtf8(testo);
}

// A date as "dd/mm/yyyy", or "dd/mm/yy" with annoBreve; empty when missing.
// Written digit by digit: thousands of them fill a customer's grids.
QString testoData(const QDate &data, bool annoBreve = false)
{
    if (!data.isValid())
        return QString();
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    if (anno < 0 || anno > 9999)
        return data.toString(annoBreve ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy"));
    QString t(annoBreve ? 8 : 10, QLatin1Char('0'));
    QChar *c = t.data();
    const auto due = [&c](int n) {
        *c++ = QLatin1Char(char('0' + n / 10));
        *c++ = QLatin1Char(char('0' + n % 10));
    };
    due(giorno);
    *c++ = QLatin1Char('/');
    due(mese);
    *c++ = QLatin1Char('/');
    if (!annoBreve)
        due(anno / 100);
    due(anno % 100);
    return t;
}

QString testoIntero(qint64 n)
{
    return QString::number(n);
}

// A whole number kept as text and value.
void intero(GrigliaRighe &g, int riga, const QString &chiave, qint64 n, int formato = S)
{
    g.ImpostaCella(riga, chiave, testoIntero(n), formato, Currency::daUnita(n));
}

// Fills a grid as every inner list of the card: the rows read (a failure
// leaves the grid empty and answers false), then each row added and filled
// with the grid's drawing off, the first row selected, and the layout.
template <typename Righe>
bool riempi(GrigliaRighe &g, Griglia quale, const std::function<Righe()> &leggi,
            const std::function<void(int riga, const typename Righe::value_type &)> &scrivi)
{
    // A layout that fits every row again after its widths makes a fitting
    // here wasted: the heights are those of the final widths either way.
    const bool adattaQui = !disposizione(quale).adattaRighe;
    bool letta = true;
    g.PuntoTabulazione(true);
    g.Ridisegno(false);
    g.Righe(0);
    try {
        const Righe righe = leggi();
        g.Righe(int(righe.size()));
        int riga = 0;
        for (const auto &r : righe) {
            ++riga;
            scrivi(riga, r);
            if (adattaQui)
                g.AdattaAltezzaRiga(riga);
        }
    } catch (const std::exception &) {
        // A list that cannot be read shows nothing rather than the rows of
        // the customer shown before.
        g.Righe(0);
        letta = false;
    }
    if (g.Righe() > 0)
        g.RigaCorrente(1);
    g.Ridisegno(true);
    AdattaGriglia(g, quale);
    return letta;
}

} // namespace

// ---- Columns and layouts --------------------------------------------------------

void ImpostaColonne(GrigliaRighe &g, Griglia quale)
{
    if (g.Colonne() > 0)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("La griglia ha già le sue colonne."),
                     g.objectName());
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    const int disponibile = g.LarghezzaDisponibile();
    for (const Colonna &c : colonne(quale)) {
        const bool visibile = c.larghezza != Nascosta;
        const int larghezza = !visibile ? 0 : c.larghezza < 0 ? qMax(0, disponibile + c.larghezza) : c.larghezza;
        g.AggiungiColonna(L(c.chiave), L(c.intestazione), larghezza, visibile, c.posizione);
        if (c.formato)
            g.FormatoColonna(L(c.chiave), L(c.formato));
    }
    g.Ridisegno(ridisegno);
}

std::unique_ptr<cDataGrid> Prepara(GrigliaRighe &g, Griglia quale, QObject *parent)
{
    ImpostaColonne(g, quale);
    auto griglia = std::make_unique<cDataGrid>(nullptr, parent);
    griglia->Inizializza(&g);
    griglia->DisabilitaInserimento(true);
    return griglia;
}

int AdattaGriglia(GrigliaRighe &g, Griglia quale)
{
    const Disposizione d = disposizione(quale);
    g.Ridisegno(false);
    int fisse = 0;
    for (const Larghezza &l : d.fisse) {
        g.LarghezzaColonna(L(l.chiave), l.larghezza);
        fisse += l.larghezza;
    }
    g.LarghezzaColonna(L(d.resto), qMax(0, g.LarghezzaDisponibile() - fisse));
    int contatore = g.Righe();
    if (d.adattaRighe) {
        for (int r = 1; r <= g.Righe(); ++r)
            g.AdattaAltezzaRiga(r);
        contatore = g.Righe() + 1;
    }
    g.Ridisegno(true);
    return contatore;
}

// ---- Cells ---------------------------------------------------------------------------

void ScriviFlag(GrigliaRighe &g, int riga, const QString &chiave, bool valore)
{
    g.ImpostaCella(riga, chiave, valore ? QStringLiteral("True") : QStringLiteral("False"), S,
                   Currency::daUnita(valore ? 1 : 0));
}

bool LeggiFlag(const GrigliaRighe &g, int riga, const QString &chiave)
{
    return g.TestoCella(riga, chiave) == QLatin1String("True");
}

QString TestoNumero(Currency valore)
{
    QString t = valore.formatta(QStringLiteral("0.0000"));
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

// ---- Periodic services ---------------------------------------------------------------

QString DescrizioneModalita(int modalita)
{
    switch (modalita) {
    case 0:
        return QStringLiteral("Anticip.");
    case 1:
        return QStringLiteral("Posticip.");
    case 2:
        return QStringLiteral("Annuale");
    default:
        return QString();
    }
}

QString MesiFatturazione(const std::array<Currency, 12> &mesi)
{
    static const QString nomi = QStringLiteral("   GEN FEB MAR APR MAG GIU LUG AGO SET OTT NOV DIC ");
    QString t;
    for (int m = 0; m < 12; ++m)
        if (!mesi[size_t(m)].isZero())
            t += QStringLiteral("   ") + nomi.mid(4 * (m + 1) - 1, 3);
    return t;
}

void AggiornaRiepilogoMesi(GrigliaRighe &g, int riga)
{
    static const char *const chiavi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                         "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    const Currency fattore = LeggiFlag(g, riga, QStringLiteral("ImportiManuali"))
                                 ? Currency::daUnita(1)
                                 : g.ValoreCella(riga, QStringLiteral("ImportoPrestazione"));
    std::array<Currency, 12> mesi{};
    Currency annuo;
    for (int m = 0; m < 12; ++m) {
        mesi[size_t(m)] = g.ValoreCella(riga, L(chiavi[m]));
        annuo += mesi[size_t(m)].per(fattore);
    }
    g.ImpostaCella(riga, QStringLiteral("Importo"), annuo.formatta(FormatoImporto), D, annuo);
    g.ImpostaCella(riga, QStringLiteral("MesiFatturazione"), MesiFatturazione(mesi), C | A);
    g.ImpostaCella(riga, QStringLiteral("DescrizioneModalita"),
                   DescrizioneModalita(int(g.ValoreCella(riga, QStringLiteral("ModalitaFatturazione")).parteIntera())),
                   C);
}

QString AggiornaIstruzioniMesi(bool importiManuali, Currency importoPrestazione)
{
    if (importiManuali)
        return QStringLiteral("Inserire l'importo effettivo da addebitare nei mesi desiderati");
    return QStringLiteral("Inserire '1' nei mesi desiderati per addebitare l'importo memorizzato in Prestazione (€ ") +
           importoPrestazione.formatta(FormatoImporto) + QLatin1Char(')');
}

QString AggiornaImportoAnnuo(bool importiManuali, const std::array<Currency, 12> &mesi, Currency importoPrestazione)
{
    Currency somma;
    for (const Currency &m : mesi)
        somma += m;
    const QString titolo = QStringLiteral("Importo annuo: ");
    if (importiManuali)
        return titolo + somma.formatta(FormatoImporto);
    QString t = titolo + somma.per(importoPrestazione).formatta(FormatoImporto);
    if (somma > Currency())
        t += QStringLiteral(" (") + TestoNumero(somma) + QStringLiteral(" x ") + TestoNumero(importoPrestazione) +
             QLatin1Char(')');
    return t;
}

// ---- Charges and documents ----------------------------------------------------------

QString DescrizioneTipoServizio(int tipo)
{
    static const char *const mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                       "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    if (tipo == 0)
        return QStringLiteral("Manuale");
    if (tipo >= 1 && tipo <= 12)
        return QStringLiteral("Rif. %1.").arg(QLatin1String(mesi[tipo - 1]));
    if (tipo == 13)
        return QStringLiteral("Avviamento");
    return QString();
}

QString DescrizioneTipoIncasso(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("Altro");
    case 1:
        return QStringLiteral("Contanti");
    case 2:
        return QStringLiteral("Assegno");
    case 3:
        return QStringLiteral("C.C.P.");
    case 4:
        return QStringLiteral("Bonifico");
    default:
        return QString();
    }
}

Casse CasseAziendaInLinea()
{
    const mDittaInLinea::DatiAziendaInLinea &d = mDittaInLinea::DatiAzienda();
    return {d.AliquotaCassa1, d.AliquotaCassa2, d.RitenutaSuCassa1, d.RitenutaSuCassa2};
}

Currency ContributoPrevidenziale(Currency importo, int tipoAddebito, const Casse &casse)
{
    if (tipoAddebito != 0)
        return Currency();
    const Currency p1 =
        !casse.aliquota1.isZero() && casse.ritenuta1 ? importo.percentuale(casse.aliquota1) : Currency();
    const Currency p2 =
        !casse.aliquota2.isZero() && casse.ritenuta2 ? importo.percentuale(casse.aliquota2) : Currency();
    const Currency contributo1 = (importo + p2).percentuale(casse.aliquota1);
    const Currency contributo2 = (importo + p1).percentuale(casse.aliquota2);
    return (contributo1 + contributo2).arrotondato(2);
}

void EvidenziaFatturaAperta(GrigliaRighe &g, int riga)
{
    if (g.Righe() == 0 || riga < 1 || riga > g.Righe())
        return;
    g.ColoreTestoSelezione(g.ValoreCella(riga, QStringLiteral("Saldo")).isZero() ? QColor() : ColoreSelezioneAperta);
    g.RigaCorrente(riga);
}

// ---- Loading ----------------------------------------------------------------------------

bool CaricaSedi(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint32 idRubrica)
{
    using R = std::vector<ArchivioGriglieRubrica::Sede>;
    return riempi<R>(
        g, Sedi, [&] { return ArchivioGriglieRubrica(c).Sedi(idRubrica); },
        [&](int r, const ArchivioGriglieRubrica::Sede &s) {
            g.ImpostaCella(r, QStringLiteral("TipoSede"), s.tipo == 255 ? QString() : testoIntero(s.tipo), C,
                           Currency::daUnita(s.tipo));
            g.ImpostaCella(r, QStringLiteral("Ubicazione"), s.indirizzo + CRLF + s.citta(), A);
            g.ImpostaCella(r, QStringLiteral("Telefoni"), s.telefono + CRLF + s.fax, A);
            g.ImpostaCella(r, QStringLiteral("Indirizzo"), s.indirizzo, S);
            g.ImpostaCella(r, QStringLiteral("CAP"), s.cap, S);
            g.ImpostaCella(r, QStringLiteral("Comune"), s.comune, S);
            g.ImpostaCella(r, QStringLiteral("Provincia"), s.provincia, S);
            g.ImpostaCella(r, QStringLiteral("Telefono"), s.telefono, S);
            g.ImpostaCella(r, QStringLiteral("Fax"), s.fax, S);
            g.ImpostaCella(r, QStringLiteral("Recapito"),
                           s.recapitoPostale ? QStringLiteral("Sì") : QStringLiteral("No"), C);
            g.ImpostaCella(r, QStringLiteral("Nazione"), s.nazione, S);
        });
}

bool CaricaResponsabili(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint32 idRubrica)
{
    using R = std::vector<ArchivioGriglieRubrica::Persona>;
    return riempi<R>(
        g, Responsabili, [&] { return ArchivioGriglieRubrica(c).Persone(idRubrica); },
        [&](int r, const ArchivioGriglieRubrica::Persona &p) {
            g.ImpostaCella(r, QStringLiteral("Mansione"), p.tipo == 255 ? QString() : testoIntero(p.tipo), C,
                           Currency::daUnita(p.tipo));
            g.ImpostaCella(r, QStringLiteral("CognomeNome"), p.dati(), A);
            g.ImpostaCella(r, QStringLiteral("Telefono"), p.telefono, A);
            g.ImpostaCella(r, QStringLiteral("Cognome"), p.cognome, S);
            g.ImpostaCella(r, QStringLiteral("Nome"), p.nome, S);
            g.ImpostaCella(r, QStringLiteral("Sesso"), p.sesso, S);
            g.ImpostaCella(r, QStringLiteral("DataNascita"), testoData(p.dataNascita), S);
            g.ImpostaCella(r, QStringLiteral("ComuneNascita"), p.comuneNascita, S);
            g.ImpostaCella(r, QStringLiteral("ProvinciaNascita"), p.provinciaNascita, S);
            g.ImpostaCella(r, QStringLiteral("CodiceFiscale"), p.codiceFiscale, S);
            g.ImpostaCella(r, QStringLiteral("EMail"), p.email, S);
        });
}

bool CaricaPrestazioni(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint64 codiceCliente)
{
    static const char *const mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    using R = std::vector<ArchivioGriglieRubrica::Abbonamento>;
    return riempi<R>(
        g, Prestazioni, [&] { return ArchivioGriglieRubrica(c).Abbonamenti(codiceCliente); },
        [&](int r, const ArchivioGriglieRubrica::Abbonamento &a) {
            g.ImpostaCella(r, QStringLiteral("Sigla"), a.sigla, C);
            g.ImpostaCella(r, QStringLiteral("DataFine"), testoData(a.dataFine), S);
            g.ImpostaCella(r, QStringLiteral("Note"), a.note, S);
            g.ImpostaCella(r, QStringLiteral("DataAvviamento"), testoData(a.dataAvviamento), S);
            g.ImpostaCella(r, QStringLiteral("DataInizio"), testoData(a.dataInizio), S);
            for (int m = 0; m < 12; ++m)
                g.ImpostaCella(r, L(mesi[m]), TestoNumero(a.mesi[size_t(m)]), S, a.mesi[size_t(m)]);
            ScriviFlag(g, r, QStringLiteral("NuovoAbbonamento"), false);
            g.ImpostaCella(r, QStringLiteral("Prestazione"), a.descrizione, A);
            intero(g, r, QStringLiteral("IdAbbonamento"), a.id);
            ScriviFlag(g, r, QStringLiteral("ImportiManuali"), a.importiManuali);
            intero(g, r, QStringLiteral("ModalitaFatturazione"), a.modalita);
            g.ImpostaCella(r, QStringLiteral("ImportoPrestazione"), a.importoPrestazione.formatta(FormatoImporto), S,
                           a.importoPrestazione);
            AggiornaRiepilogoMesi(g, r);
        });
}

bool CaricaAddebiti(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint64 codiceCliente,
                    const Casse &casse)
{
    using R = std::vector<ArchivioGriglieRubrica::Addebito>;
    return riempi<R>(
        g, Addebiti, [&] { return ArchivioGriglieRubrica(c).Addebiti(codiceCliente); },
        [&](int r, const ArchivioGriglieRubrica::Addebito &a) {
            g.ImpostaCella(r, QStringLiteral("TipoServizio"), DescrizioneTipoServizio(a.tipoServizio), C,
                           Currency::daUnita(a.tipoServizio));
            g.ImpostaCella(r, QStringLiteral("Descrizione"), a.rigaInFattura, A);
            g.ImpostaCella(r, QStringLiteral("Importo"), a.importo.formatta(FormatoImporto), D, a.importo);
            g.ImpostaCella(r, QStringLiteral("InizioPeriodo"), testoData(a.inizioPeriodo), S);
            g.ImpostaCella(r, QStringLiteral("FinePeriodo"), testoData(a.finePeriodo), S);
            intero(g, r, QStringLiteral("IDAbbonamento"), a.idAbbonamento);
            intero(g, r, QStringLiteral("TipoAddebito"), a.tipoAddebito);
            ScriviFlag(g, r, QStringLiteral("RichiestaQuantita"), a.richiestaQuantita);
            g.ImpostaCella(r, QStringLiteral("Quantita"), TestoNumero(a.quantita), S, a.quantita);
            g.ImpostaCella(r, QStringLiteral("ImportoUnitario"), TestoNumero(a.importoUnitario), S, a.importoUnitario);
            g.ImpostaCella(r, QStringLiteral("AliquotaIva"), TestoNumero(a.aliquotaIva), S, a.aliquotaIva);
            g.ImpostaCella(r, QStringLiteral("DataSistema"), testoData(a.dataSistema), S);
            intero(g, r, QStringLiteral("IDImportoDaFatturare"), a.id);
            intero(g, r, QStringLiteral("IDProForma"), a.idProForma);
            g.ImpostaCella(r, QStringLiteral("codSiglaPrestazione"), a.codSiglaPrestazione, S);
            g.ImpostaCella(r, QStringLiteral("codSiglaIva"), a.codSiglaIva.trimmed(), S);
            g.ImpostaCella(r, QStringLiteral("codPianoDeiConti"), a.codPianoDeiConti, S);
            const Currency previdenziale = ContributoPrevidenziale(a.importo, a.tipoAddebito, casse);
            g.ImpostaCella(r, QStringLiteral("Previdenziale"), previdenziale.formatta(FormatoImporto), D,
                           previdenziale);
            g.ImpostaCella(r, QStringLiteral("FatturaProForma"), a.idProForma > 0 ? QStringLiteral("(*)") : QString(),
                           C);
        });
}

bool CaricaFatture(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint64 codiceCliente)
{
    using R = std::vector<ArchivioGriglieRubrica::Documento>;
    const bool letta = riempi<R>(
        g, Fatture, [&] { return ArchivioGriglieRubrica(c).Documenti(codiceCliente); },
        [&](int r, const ArchivioGriglieRubrica::Documento &d) {
            const Currency importo = d.importoConSegno();
            const Currency incassato = d.incassato();
            const Currency saldo = importo - incassato;
            g.ImpostaCella(r, QStringLiteral("DataFattura"), testoData(d.data, true), C);
            intero(g, r, QStringLiteral("Numero"), d.numero, C);
            g.ImpostaCella(r, QStringLiteral("Importo"), importo.formatta(FormatoImporto), D, importo);
            g.ImpostaCella(r, QStringLiteral("Incassato"), incassato.formatta(FormatoImporto), D, incassato);
            QStringList date, tipi;
            for (const ArchivioGriglieRubrica::IncassoDocumento &i : d.incassi) {
                date << testoData(i.data, true);
                tipi << DescrizioneTipoIncasso(i.tipo);
            }
            g.ImpostaCella(r, QStringLiteral("DataIncasso"), date.join(CRLF), C);
            g.ImpostaCella(r, QStringLiteral("TipoIncasso"), tipi.join(CRLF), C);
            g.ImpostaCella(r, QStringLiteral("Saldo"), saldo.isZero() ? QString() : saldo.formatta(FormatoImporto), D,
                           saldo);
            g.ColoreTestoRiga(r, saldo.isZero() ? QColor(Qt::black) : ColoreAperta);
        });
    // The last, most recent document is the one shown.
    EvidenziaFatturaAperta(g, g.Righe());
    return letta;
}

bool CaricaIncassi(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint64 codiceCliente)
{
    using R = std::vector<ArchivioGriglieRubrica::GiornoIncassi>;
    return riempi<R>(
        g, Incassi, [&] { return ArchivioGriglieRubrica(c).IncassiPerGiorno(codiceCliente); },
        [&](int r, const ArchivioGriglieRubrica::GiornoIncassi &giorno) {
            QStringList conti, numeri, tipi;
            for (const ArchivioGriglieRubrica::IncassoGiorno &i : giorno.incassi) {
                conti << i.conto;
                numeri << testoIntero(i.numeroDocumento) + QStringLiteral(" del ") + testoData(i.dataDocumento);
                tipi << DescrizioneTipoIncasso(i.tipo);
            }
            g.ImpostaCella(r, QStringLiteral("DataIncasso"), testoData(giorno.data), C);
            g.ImpostaCella(r, QStringLiteral("Conto"), conti.join(CRLF), C);
            g.ImpostaCella(r, QStringLiteral("Numero"), numeri.join(CRLF), C);
            g.ImpostaCella(r, QStringLiteral("TipoIncasso"), tipi.join(CRLF), C);
            g.ImpostaCella(r, QStringLiteral("Importo"), giorno.totale.formatta(FormatoImporto), D, giorno.totale);
        });
}

bool CaricaAllegati(GrigliaRighe &g, const std::shared_ptr<tg::Connessione> &c, qint64 codiceCliente)
{
    using R = std::vector<ArchivioGriglieRubrica::Allegato>;
    return riempi<R>(
        g, Allegati, [&] { return ArchivioGriglieRubrica(c).Allegati(codiceCliente); },
        [&](int r, const ArchivioGriglieRubrica::Allegato &a) {
            g.ImpostaCella(r, QStringLiteral("NomeFile"), a.nomeFile, A);
            g.ImpostaCella(r, QStringLiteral("Note"), a.note, A);
            intero(g, r, QStringLiteral("IDAllegato"), a.id);
            g.ImpostaCella(r, QStringLiteral("EstensioneFile"), a.estensione, S);
            g.ImpostaCella(r, QStringLiteral("NomeFileImportato"), QString(), S);
        });
}

QString CartellaAllegatiCliente(const QString &cartellaAllegati, qint64 codiceCliente)
{
    return cartellaAllegati + QString::number(codiceCliente).rightJustified(5, QLatin1Char('0')) + QLatin1Char('/');
}

QString CartellaAllegatiCliente(qint64 codiceCliente)
{
    return CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati), codiceCliente);
}

} // namespace GriglieRubrica
