/*
 * Defines the seven list grids of the customer card: what text each cell shows, how wide the
 * columns are, and how a customer's rows get from the archive onto the screen. Each Carica
 * function passes a reading lambda to carica, which fills the caller's list and calls the Mostra
 * overload for that row type. Mostra hands the list and its column table to mostra, which writes
 * the rows and then lets AdattaGriglia set the widths. The column tables and the layouts are tied
 * together only by the key strings, so a key must be spelled alike in both. A grid needs its
 * columns, through Prepara or ImpostaColonne, before a list is shown in it. The functions that
 * build captions and texts from months, amounts and codes touch no grid.
 */
#include "customers/GriglieRubrica.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/ScritturaAddebiti.h"
#include "framework/ColonneRighe.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"

#include <QApplication>
#include <QResizeEvent>

#include <exception>

namespace tg = tqGestioneTabelle;

namespace GriglieRubrica {

namespace {

// Shorthands for the column tables below. They are bit flags, so a column can combine them, as the
// billed months do with C | A.
constexpr int C = GrigliaRighe::Centrato;
constexpr int D = GrigliaRighe::Destra;
constexpr int S = GrigliaRighe::Sinistra;
constexpr int A = GrigliaRighe::ACapo;

// Separates the lines inside one cell, for example the address and the town of a branch.
const QString CRLF = QStringLiteral("\r\n");
// The amount columns repeat this pattern as a plain literal in formatoColonna, so a change here
// has to be made there too.
const QString FormatoImporto = QStringLiteral("#,##0.00");

// Widths of a layout: fixed columns and the one that takes the rest.
struct Larghezza
{
    // Must equal the chiave of a column in the grid's table, since disponi finds the column by it.
    const char *chiave;
    // A minimum rather than a final width: disponi widens the column when its heading needs more
    // room.
    int larghezza;
};
// Between them, fisse and resto name every column of a grid, so the widths written in the column
// tables last only until the first AdattaGriglia. A column added to a table needs an entry here as
// well, or it keeps its own width and the total no longer matches the grid.
struct Disposizione
{
    std::vector<Larghezza> fisse;
    // Key of the single column that receives whatever width the fixed ones leave.
    const char *resto;
    // When true, disponi fits the height of all rows after setting the widths, and mostra
    // therefore skips the fitting of each row as it is written.
    bool adattaRighe;
};

// Builds a new value at each call; the layouts hold no state. Every valid Griglia returns from
// inside the switch, so the throw is reached only by a number outside 1 to 7 cast to the enum.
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

// The tables keep their keys as char literals, while the grid's methods are called with QString.
QString L(const char *testo)
{
    return QString::fromUtf8(testo);
}

// A date as "dd/mm/yyyy", or "dd/mm/yy" with annoBreve; empty when missing.
// Written digit by digit: thousands of them fill a customer's grids.
QString testoData(const QDate &data, bool annoBreve = false)
{
    // A missing date gives an empty text, not a placeholder. The lists with one line per
    // collection rely on this to keep an empty line in its place.
    if (!data.isValid())
        return QString();
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    // The buffer below has room for four digits of year at most, so any other year is left to
    // QDate's own formatting.
    if (anno < 0 || anno > 9999)
        return data.toString(annoBreve ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy"));
    // The length is exact: 8 characters for "05/03/24", 10 for "05/03/2024". The writes below must
    // fill it and not go past it.
    QString t(annoBreve ? 8 : 10, QLatin1Char('0'));
    QChar *c = t.data();
    // Writes two digits and moves c on, which is why c is captured by reference. It is right only
    // for 0 to 99: 7 becomes "07", while 100 would not give digits.
    const auto due = [&c](int n) {
        *c++ = QLatin1Char(char('0' + n / 10));
        *c++ = QLatin1Char(char('0' + n % 10));
    };
    due(giorno);
    *c++ = QLatin1Char('/');
    due(mese);
    *c++ = QLatin1Char('/');
    // The year is written as two pairs: 2024 gives 20 here and 24 below. The short form leaves out
    // the first pair.
    if (!annoBreve)
        due(anno / 100);
    due(anno % 100);
    return t;
}

QString testoIntero(qint64 n)
{
    return QString::number(n);
}

QString importo(Currency valore)
{
    return valore.formatta(FormatoImporto);
}

// Puts CRLF between the texts only, with none after the last. An empty text still takes up its
// line, and an empty list gives an empty cell.
QString righe(const QStringList &testi)
{
    return testi.join(CRLF);
}

using namespace RigheRubrica;

// ---- The columns of each list -----------------------------------------------------

const std::vector<ColonnaRiga<Sede>> &colonneSedi()
{
    // Built at the first call and kept for the whole run, so the reference returned stays valid.
    // The other column tables work in the same way.
    static const std::vector<ColonnaRiga<Sede>> c = {
        {.chiave = "TipoSede",
         .intestazione = "Tipo sede",
         .larghezza = 60,
         .formato = C,
         .testo = [](const Sede &s) { return s.tipo == 255 ? QString() : testoIntero(s.tipo); }},
        {.chiave = "Ubicazione",
         .intestazione = "Ubicazione",
         .larghezza = 210,
         .formato = A,
         .testo = [](const Sede &s) { return s.indirizzo + CRLF + s.citta(); }},
        {.chiave = "Telefoni",
         .intestazione = "Telefono - Fax",
         .larghezza = 83,
         .formato = A,
         .testo = [](const Sede &s) { return s.telefono + CRLF + s.fax; }},
        {.chiave = "Recapito",
         .intestazione = "Rec. postale",
         .larghezza = 72,
         .formato = C,
         .testo = [](const Sede &s) { return s.recapitoPostale ? QStringLiteral("Sì") : QStringLiteral("No"); }},
    };
    return c;
}

const std::vector<ColonnaRiga<Persona>> &colonnePersone()
{
    static const std::vector<ColonnaRiga<Persona>> c = {
        {.chiave = "Mansione",
         .intestazione = "Mansione",
         .larghezza = 60,
         .formato = C,
         .testo = [](const Persona &p) { return p.tipo == 255 ? QString() : testoIntero(p.tipo); }},
        {.chiave = "CognomeNome",
         .intestazione = "Cognome e nome",
         .larghezza = 190,
         .formato = A,
         .testo = [](const Persona &p) { return p.dati(); }},
        {.chiave = "Telefono",
         .intestazione = "Telefono",
         .larghezza = 85,
         .formato = A,
         .testo = [](const Persona &p) { return p.telefono; }},
        {.chiave = "EMail",
         .intestazione = "E-mail",
         .larghezza = 90,
         .formato = S,
         .testo = [](const Persona &p) { return p.email; }},
    };
    return c;
}

const std::vector<ColonnaRiga<Abbonamento>> &colonnePrestazioni()
{
    static const std::vector<ColonnaRiga<Abbonamento>> c = {
        {.chiave = "Sigla",
         .intestazione = "Sigla",
         .larghezza = -365,
         .formato = C,
         .testo = [](const Abbonamento &a) { return a.sigla; }},
        {.chiave = "Prestazione",
         .intestazione = "Prestazione",
         .larghezza = 200,
         .formato = A,
         .testo = [](const Abbonamento &a) { return a.descrizione; }},
        {.chiave = "Importo",
         .intestazione = "Importo Annuo",
         .larghezza = 165,
         .formato = D,
         .testo = [](const Abbonamento &a) { return importo(a.importoAnnuo()); }},
        {.chiave = "MesiFatturazione",
         .intestazione = "Mesi Fatturazione",
         .larghezza = 200,
         .formato = C | A,
         .testo = [](const Abbonamento &a) { return MesiFatturazione(a.mesi); }},
        {.chiave = "DescrizioneModalita",
         .intestazione = "Canone",
         .larghezza = 200,
         .formato = C,
         .testo = [](const Abbonamento &a) { return DescrizioneModalita(a.modalita); }},
    };
    return c;
}

const std::vector<ColonnaRiga<Addebito>> &colonneAddebiti()
{
    static const std::vector<ColonnaRiga<Addebito>> c = {
        {.chiave = "TipoServizio",
         .intestazione = "Tipo servizio",
         .larghezza = 70,
         .formato = C,
         .testo = [](const Addebito &a) { return ScritturaAddebiti::DescrizioneTipoServizio(a.tipoServizio); }},
        {.chiave = "Descrizione",
         .intestazione = "Descrizione",
         .larghezza = -207,
         .formato = A,
         .testo = [](const Addebito &a) { return a.rigaInFattura; }},
        {.chiave = "Importo",
         .intestazione = "Importo",
         .larghezza = 70,
         .formato = D,
         .testo = [](const Addebito &a) { return importo(a.importo); },
         .formatoColonna = "#,##0.00"},
        {.chiave = "Previdenziale",
         .intestazione = "Cassa Previd.",
         .larghezza = 45,
         .formato = D,
         .testo = [](const Addebito &a) { return importo(a.previdenziale); }},
        {.chiave = "FatturaProForma",
         .intestazione = "(*)",
         .larghezza = 22,
         .formato = C,
         .testo = [](const Addebito &a) { return a.idProForma > 0 ? QStringLiteral("(*)") : QString(); }},
    };
    // The Previdenziale column shows a value that is not computed here: CaricaAddebiti fills it in
    // before the list is shown. Rows shown by another route must already carry it.
    return c;
}

const std::vector<ColonnaRiga<Documento>> &colonneDocumenti()
{
    static const std::vector<ColonnaRiga<Documento>> c = {
        {.chiave = "DataFattura",
         .intestazione = "Data doc.",
         .larghezza = 75,
         .formato = C,
         .testo = [](const Documento &d) { return testoData(d.data, true); },
         .formatoColonna = "dd/mm/yy"},
        {.chiave = "Numero",
         .intestazione = "Nr.",
         .larghezza = 40,
         .formato = C,
         .testo = [](const Documento &d) { return testoIntero(d.numero); }},
        {.chiave = "Importo",
         .intestazione = "Importo",
         .larghezza = 63,
         .formato = D,
         .testo = [](const Documento &d) { return importo(d.importoConSegno()); },
         .formatoColonna = "#,##0.00"},
        {.chiave = "Incassato",
         .intestazione = "Incasso",
         .larghezza = 63,
         .formato = D,
         .testo = [](const Documento &d) { return importo(d.incassato()); },
         .formatoColonna = "#,##0.00"},
        {.chiave = "DataIncasso",
         .intestazione = "Data inc.",
         .larghezza = 65,
         .formato = C,
         .testo =
             [](const Documento &d) {
                 // This cell and the TipoIncasso cell walk d.incassi in the same order and add one
                 // line per collection, so line n of one belongs to line n of the other. With two
                 // collections, the first lacking a date, this cell is an empty line followed by
                 // the second date. Skipping empty texts would break the pairing.
                 QStringList date;
                 for (const IncassoDocumento &i : d.incassi)
                     date << testoData(i.data, true);
                 return righe(date);
             },
         .formatoColonna = "dd/mm/yy"},
        {.chiave = "TipoIncasso",
         .intestazione = "Tipo inc.",
         .larghezza = -371,
         .formato = C,
         .testo =
             [](const Documento &d) {
                 // An unknown type gives an empty text and so still holds its line beside the
                 // collection's date.
                 QStringList tipi;
                 for (const IncassoDocumento &i : d.incassi)
                     tipi << DescrizioneTipoIncasso(i.tipo);
                 return righe(tipi);
             }},
        {.chiave = "Saldo",
         .intestazione = "Saldo",
         .larghezza = 65,
         .formato = D,
         .testo = [](const Documento &d) { return d.saldo().isZero() ? QString() : importo(d.saldo()); },
         .formatoColonna = "#,##0.00"},
    };
    return c;
}

const std::vector<ColonnaRiga<GiornoIncassi>> &colonneIncassi()
{
    // One line per collection of the day.
    using Campo = QString (*)(const IncassoGiorno &);
    // Builds a cell by applying campo to each collection of the day, so the Conto, Numero and
    // TipoIncasso cells have the same number of lines in the same order. It is static so that the
    // lambdas in the table can call it without capturing anything. Campo is a plain function
    // pointer, hence the lambdas passed as campo must not capture either.
    static const auto perIncasso = [](const GiornoIncassi &g, Campo campo) {
        QStringList t;
        for (const IncassoGiorno &i : g.incassi)
            t << campo(i);
        return righe(t);
    };
    static const std::vector<ColonnaRiga<GiornoIncassi>> c = {
        {.chiave = "DataIncasso",
         .intestazione = "Data incasso",
         .larghezza = 75,
         .formato = C,
         .testo = [](const GiornoIncassi &g) { return testoData(g.data); },
         .formatoColonna = "dd/mm/yyyy"},
        {.chiave = "Conto",
         .intestazione = "Conto",
         .larghezza = 65,
         .formato = C,
         .testo = [](const GiornoIncassi &g) { return perIncasso(g, [](const IncassoGiorno &i) { return i.conto; }); }},
        {.chiave = "Numero",
         .intestazione = "Nr. e data documento",
         .larghezza = 130,
         .formato = C,
         .testo =
             [](const GiornoIncassi &g) {
                 return perIncasso(g, [](const IncassoGiorno &i) {
                     return testoIntero(i.numeroDocumento) + QStringLiteral(" del ") + testoData(i.dataDocumento);
                 });
             }},
        {.chiave = "TipoIncasso",
         .intestazione = "Tipo incasso",
         .larghezza = 130,
         .formato = C,
         .testo =
             [](const GiornoIncassi &g) {
                 return perIncasso(g, [](const IncassoGiorno &i) { return DescrizioneTipoIncasso(i.tipo); });
             }},
        {.chiave = "Importo",
         .intestazione = "Importo",
         .larghezza = -400,
         .formato = D,
         .testo = [](const GiornoIncassi &g) { return importo(g.totale); },
         .formatoColonna = "#,##0.00"},
    };
    return c;
}

const std::vector<ColonnaRiga<Allegato>> &colonneAllegati()
{
    static const std::vector<ColonnaRiga<Allegato>> c = {
        {.chiave = "NomeFile",
         .intestazione = "Nome del file",
         .larghezza = 200,
         .formato = A,
         .testo = [](const Allegato &a) { return a.nomeFile; }},
        {.chiave = "Note",
         .intestazione = "Note",
         .larghezza = -200,
         .formato = A,
         .testo = [](const Allegato &a) { return a.note; }},
    };
    return c;
}

// The list shown in its grid: the rows written with drawing off (each
// fitted to its text unless the layout fits them all afterwards), the first
// row selected, and the layout.
template <typename R>
void mostra(GrigliaRighe &g, Griglia quale, const std::vector<ColonnaRiga<R>> &colonne, const std::vector<R> &lista)
{
    // A layout that fits every row again after its widths makes a fitting
    // here wasted: the heights are those of the final widths either way.
    g.Ridisegno(false);
    // Whether rows are fitted one by one is the opposite of the layout's adattaRighe, so the
    // heights are worked out by one of the two steps and not by both.
    ColonneRighe::Mostra(g, colonne, lista, !disposizione(quale).adattaRighe);
    // An empty list has no row 1 to select.
    if (g.Righe() > 0)
        g.RigaCorrente(1);
    g.Ridisegno(true);
    AdattaGriglia(g, quale);
}

// Reads a list into righe and shows it. A list that cannot be read shows
// nothing rather than the rows of the customer shown before, and answers false.
template <typename R, typename Leggi> bool carica(GrigliaRighe &g, std::vector<R> &lista, const Leggi &leggi)
{
    // The Mostra called below is the overload chosen by the type of lista. For documents it also
    // colours the rows and moves the selection to the last one.
    bool letta = true;
    g.PuntoTabulazione(true);
    try {
        // The list is replaced only once leggi has returned. The archive object is created inside
        // the lambda, so a failure to create it is caught here like a failed read.
        lista = leggi();
    } catch (const std::exception &) {
        // The list still holds the rows of the previous customer at this point. Clearing it before
        // Mostra is what empties the grid as well.
        lista.clear();
        letta = false;
    }
    // Outside the try on purpose of scope: an exception thrown while showing reaches the caller
    // and is not reported as a failed read.
    Mostra(g, lista);
    return letta;
}

} // namespace

// ---- Columns and layouts --------------------------------------------------------

void ImpostaColonne(GrigliaRighe &g, Griglia quale)
{
    switch (quale) {
    case Sedi:
        return ColonneRighe::Imposta(g, colonneSedi());
    case Responsabili:
        return ColonneRighe::Imposta(g, colonnePersone());
    case Prestazioni:
        return ColonneRighe::Imposta(g, colonnePrestazioni());
    case Addebiti:
        return ColonneRighe::Imposta(g, colonneAddebiti());
    case Fatture:
        return ColonneRighe::Imposta(g, colonneDocumenti());
    case Incassi:
        return ColonneRighe::Imposta(g, colonneIncassi());
    case Allegati:
        return ColonneRighe::Imposta(g, colonneAllegati());
    }
    throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Griglia non valida."),
                 QStringLiteral("GriglieRubrica"));
}

std::unique_ptr<cDataGrid> Prepara(GrigliaRighe &g, Griglia quale, QObject *parent)
{
    // Comes first, so an invalid quale throws before any cDataGrid is created.
    ImpostaColonne(g, quale);
    auto griglia = std::make_unique<cDataGrid>(nullptr, parent);
    griglia->Inizializza(&g);
    griglia->DisabilitaInserimento(true);
    return griglia;
}

namespace {

// The widths and row heights of the layout, for the grid's width of now.
void disponi(GrigliaRighe &g, const Disposizione &d)
{
    // The drawing state is put back at the end, not simply switched on. AdattaGriglia calls this
    // with drawing already off and wants it left off, while the resize filter may call it in
    // either state.
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    int fisse = 0;
    for (const Larghezza &l : d.fisse) {
        // No heading cut.
        const int larghezza = qMax(l.larghezza, g.LarghezzaIntestazione(L(l.chiave)));
        g.LarghezzaColonna(L(l.chiave), larghezza);
        fisse += larghezza;
    }
    // For the branches the fixed columns take 60 + 83 + 72 = 215, provided no heading is wider, so
    // with 500 available "Ubicazione" gets 285. When the fixed columns alone exceed the width,
    // qMax gives 0 instead of a negative width.
    g.LarghezzaColonna(L(d.resto), qMax(0, g.LarghezzaDisponibile() - fisse));
    // Has to follow the widths, because wrapped text takes more or fewer lines as its column
    // changes.
    if (d.adattaRighe)
        g.AdattaAltezzaRighe();
    g.Ridisegno(ridisegno);
}

// Keeps the layout's stretching column at the rest of the grid's width
// whenever the grid changes width: a layout made while the grid had no size
// of its own yet (on a card not shown) is made again once it has one.
class SeguiLarghezza : public QObject
{
public:
    // The object name by which AdattaGriglia recognises that a grid already has its filter. The
    // class has no Q_OBJECT, so it is looked up as a QObject with this name and not by its type.
    static constexpr const char *Nome = "GriglieRubrica.SeguiLarghezza";

    // The grid is the parent, so the filter is destroyed with it and m_griglia does not outlive
    // its target. The filter sits on the viewport, the area whose width the columns share.
    SeguiLarghezza(GrigliaRighe &g, Griglia quale) : QObject(&g), m_griglia(g), m_quale(quale)
    {
        setObjectName(QLatin1String(Nome));
        g.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // Changing widths or row heights can make a scroll bar appear or vanish, which resizes the
        // viewport again while disponi is running. m_inCorso stops that nested event from starting
        // another layout.
        if (evento->type() == QEvent::Resize && !m_inCorso) {
            const auto *r = static_cast<QResizeEvent *>(evento);
            // A change of height alone is ignored, since neither the column widths nor the fitted
            // row heights depend on it.
            if (r->size().width() != r->oldSize().width()) {
                m_inCorso = true;
                disponi(m_griglia, disposizione(m_quale));
                m_inCorso = false;
            }
        }
        // The event is passed on, so the viewport still handles its own resize.
        return QObject::eventFilter(oggetto, evento);
    }

private:
    GrigliaRighe &m_griglia;
    // Fixed when the filter is created: a grid keeps following the layout it was first given, even
    // if AdattaGriglia is later called on it with another quale.
    Griglia m_quale;
    bool m_inCorso = false;
};

} // namespace

int AdattaGriglia(GrigliaRighe &g, Griglia quale)
{
    // Taken before the grid is touched, so an invalid quale throws without leaving drawing
    // suspended.
    const Disposizione d = disposizione(quale);
    // This function runs at every Mostra. Without the check each load would add one more filter,
    // and each resize would repeat the layout that many times. The pointer is not kept because the
    // grid owns the object.
    if (!g.findChild<QObject *>(QLatin1String(SeguiLarghezza::Nome), Qt::FindDirectChildrenOnly))
        new SeguiLarghezza(g, quale);
    g.Ridisegno(false);
    disponi(g, d);
    // Drawing is on when this returns, even if the caller had suspended it.
    g.Ridisegno(true);
    // With 5 charges the answer is 6, with 5 documents it is 5.
    return d.adattaRighe ? g.Righe() + 1 : g.Righe();
}

// ---- Numbers -------------------------------------------------------------------------

QString TestoNumero(Currency valore)
{
    // Four decimals are written first and the needless ones cut afterwards: "1,5000" becomes
    // "1,5", and "100,0000" becomes "100," and then "100".
    QString t = valore.formatta(QStringLiteral("0.0000"));
    // Zeros may be cut only after a decimal comma. Without this test a text such as "100" would
    // shrink to "1".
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
    // The names start at position 3 and lie 4 characters apart, so month m begins at 4 * (m + 1) -
    // 1: January (m = 0) at 3, July (m = 6) at 27. The spacing of nomi must therefore not change.
    // Negative values count as billed too, as only zero is left out.
    for (int m = 0; m < 12; ++m)
        if (!mesi[size_t(m)].isZero())
            t += QStringLiteral("   ") + nomi.mid(4 * (m + 1) - 1, 3);
    return t;
}

// Tells the user which of two meanings the month fields have: amounts in manual mode, otherwise
// quotas of importoPrestazione. AggiornaImportoAnnuo must be given the same importiManuali to read
// them in the same way.
QString AggiornaIstruzioniMesi(bool importiManuali, Currency importoPrestazione)
{
    if (importiManuali)
        return QStringLiteral("Inserire l'importo effettivo da addebitare nei mesi desiderati");
    return QStringLiteral("Inserire '1' nei mesi desiderati per addebitare l'importo memorizzato in Prestazione (€ ") +
           importoPrestazione.formatta(FormatoImporto) + QLatin1Char(')');
}

QString AggiornaImportoAnnuo(bool importiManuali, const std::array<Currency, 12> &mesi, Currency importoPrestazione)
{
    // A sum of amounts in manual mode and a sum of quotas otherwise.
    Currency somma;
    for (const Currency &m : mesi)
        somma += m;
    const QString titolo = QStringLiteral("Importo annuo: ");
    if (importiManuali)
        return titolo + somma.formatta(FormatoImporto);
    // With 1 in January, 0,5 in July and a service amount of 100, the quotas add up to 1,5 and the
    // caption reads "Importo annuo: 150,00 (1,5 x 100)".
    QString t = titolo + somma.per(importoPrestazione).formatta(FormatoImporto);
    // With all months at zero the caption ends at the amount, without a "(0 x ...)" behind it.
    if (somma > Currency())
        t += QStringLiteral(" (") + TestoNumero(somma) + QStringLiteral(" x ") + TestoNumero(importoPrestazione) +
             QLatin1Char(')');
    return t;
}

// ---- Charges and documents ----------------------------------------------------------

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

void EvidenziaFatturaAperta(GrigliaRighe &g, const std::vector<Documento> &documenti, int riga)
{
    // The row is checked against both the grid and the list, since the two are passed separately
    // and may differ in length. Testing riga < 1 first also keeps a negative number from turning
    // into a huge size_t.
    if (riga < 1 || riga > g.Righe() || size_t(riga) > documenti.size())
        return;
    // Grid rows count from 1 and the list from 0, so row 3 is documenti[2]. The colour belongs to
    // the selection and not to the row, so it has to be set anew each time another document is
    // selected; selecting a row through RigaCorrente alone would keep the colour of the one
    // before.
    g.ColoreTestoSelezione(documenti[size_t(riga - 1)].saldo().isZero() ? QColor() : ColoreSelezioneAperta);
    g.RigaCorrente(riga);
}

// ---- Showing ------------------------------------------------------------------------------

void Mostra(GrigliaRighe &g, const std::vector<Sede> &righe)
{
    mostra(g, Sedi, colonneSedi(), righe);
}

void Mostra(GrigliaRighe &g, const std::vector<Persona> &righe)
{
    mostra(g, Responsabili, colonnePersone(), righe);
}

void Mostra(GrigliaRighe &g, const std::vector<Abbonamento> &righe)
{
    mostra(g, Prestazioni, colonnePrestazioni(), righe);
}

void Mostra(GrigliaRighe &g, const std::vector<Addebito> &righe)
{
    mostra(g, Addebiti, colonneAddebiti(), righe);
}

void Mostra(GrigliaRighe &g, const std::vector<Documento> &righe)
{
    mostra(g, Fatture, colonneDocumenti(), righe);
    // Runs after mostra, when the rows exist. An open document is one whose saldo is not zero, the
    // same test that leaves the Saldo cell blank for a settled one.
    for (size_t r = 0; r < righe.size(); ++r)
        g.ColoreTestoRiga(int(r + 1), righe[r].saldo().isZero() ? QColor(Qt::black) : ColoreAperta);
    // The last, most recent document is the one shown.
    EvidenziaFatturaAperta(g, righe, g.Righe());
}

void Mostra(GrigliaRighe &g, const std::vector<GiornoIncassi> &righe)
{
    mostra(g, Incassi, colonneIncassi(), righe);
}

void Mostra(GrigliaRighe &g, const std::vector<Allegato> &righe)
{
    mostra(g, Allegati, colonneAllegati(), righe);
}

// ---- Loading ----------------------------------------------------------------------------

bool CaricaSedi(GrigliaRighe &g, std::vector<Sede> &righe, const std::shared_ptr<tg::Connessione> &c, qint32 idRubrica)
{
    return carica(g, righe, [&] { return ArchivioGriglieRubrica(c).Sedi(idRubrica); });
}

bool CaricaResponsabili(GrigliaRighe &g, std::vector<Persona> &righe, const std::shared_ptr<tg::Connessione> &c,
                        qint32 idRubrica)
{
    return carica(g, righe, [&] { return ArchivioGriglieRubrica(c).Persone(idRubrica); });
}

bool CaricaPrestazioni(GrigliaRighe &g, std::vector<Abbonamento> &righe, const std::shared_ptr<tg::Connessione> &c,
                       qint64 codiceCliente)
{
    return carica(g, righe, [&] { return ArchivioGriglieRubrica(c).Abbonamenti(codiceCliente); });
}

bool CaricaAddebiti(GrigliaRighe &g, std::vector<Addebito> &righe, const std::shared_ptr<tg::Connessione> &c,
                    qint64 codiceCliente, const RigheRubrica::Casse &casse)
{
    // The lambdas capture by reference, which is sound because carica calls them before it
    // returns.
    return carica(g, righe, [&] {
        std::vector<Addebito> lette = ArchivioGriglieRubrica(c).Addebiti(codiceCliente);
        // The contributions are worked out inside the lambda, hence before Mostra reads them for
        // the grid. An exception here counts as a failed read: the list ends up empty, not half
        // completed.
        for (Addebito &a : lette) {
            a.codSiglaIva = a.codSiglaIva.trimmed();
            a.previdenziale = RigheRubrica::ContributoPrevidenziale(a.importo, a.tipoAddebito, casse);
        }
        return lette;
    });
}

bool CaricaFatture(GrigliaRighe &g, std::vector<Documento> &righe, const std::shared_ptr<tg::Connessione> &c,
                   qint64 codiceCliente)
{
    return carica(g, righe, [&] { return ArchivioGriglieRubrica(c).Documenti(codiceCliente); });
}

bool CaricaIncassi(GrigliaRighe &g, std::vector<GiornoIncassi> &righe, const std::shared_ptr<tg::Connessione> &c,
                   qint64 codiceCliente)
{
    return carica(g, righe, [&] { return ArchivioGriglieRubrica(c).IncassiPerGiorno(codiceCliente); });
}

bool CaricaAllegati(GrigliaRighe &g, std::vector<Allegato> &righe, const std::shared_ptr<tg::Connessione> &c,
                    qint64 codiceCliente)
{
    return carica(g, righe, [&] { return ArchivioGriglieRubrica(c).Allegati(codiceCliente); });
}

QString CartellaAllegatiCliente(const QString &cartellaAllegati, qint64 codiceCliente)
{
    // Customer 42 gives "00042/" and 123456 gives "123456/". Nothing is put between the folder and
    // the code, so cartellaAllegati must already end with its separator.
    return cartellaAllegati + QString::number(codiceCliente).rightJustified(5, QLatin1Char('0')) + QLatin1Char('/');
}

QString CartellaAllegatiCliente(qint64 codiceCliente)
{
    return CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati), codiceCliente);
}

} // namespace GriglieRubrica
