/*
 * Holds the lines of an invoice or pro-forma card in m_righe and mirrors them into the grid, one
 * line per row. CaricaAddebiti reads the lines from the archive and MostraRighe normalises, stores
 * and draws them. While the user types, the line editor calls the cell and row handlers:
 * CellaConferma puts the typed value or the chosen service into the line, and RigaFineInput
 * settles VAT code and rate, then asks for new totals. Inizializza has to come first, because it
 * sets the grid and creates the line editor the other methods work on. State passes between
 * handlers through m_nuovaRiga, m_rigaNuova, m_rigaDaEliminare and a session value telling whether
 * the description is a service code.
 */
#include "invoicing/EditorRigheFattura.h"

#include "common/Errore.h"
#include "common/ValoriSessione.h"
#include "common/tqSistema.h"
#include "database/ManutenzioneAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/GrigliaRighe.h"
#include "framework/GrigliaRigheCalcoli.h"
#include "framework/cDataGrid.h"
#include "invoicing/ArchivioRigheFattura.h"
#include "invoicing/frmAltriDatiGestionali.h"
#include "invoicing/frmInputQuantita.h"
#include "services/CampiPrestazioni.h"
#include "services/mSiglaIva.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

using GrigliaRigheCalcoli::TestoSemplice;

namespace {

// Session key of the flag that makes CellaConferma read the description as a service code. It
// lives in the session, not in the object, so it outlasts a single handler call until
// RigaFineInput clears it.
const QString ChiavePrestazioniF4 = QStringLiteral("PrestazioniF4");

// Widths of the amount and VAT-code columns; the description takes the rest.
constexpr int LarghezzaImporto = 150;
constexpr int LarghezzaSiglaIva = 50;
// The pro-forma's description and rate columns; the amount takes the rest.
constexpr int LarghezzaDescrizioneProForma = 385;
constexpr int LarghezzaAliquotaProForma = 35;

// A key not stored yet counts as false, hence the existence test before the value is read.
bool prestazioniF4()
{
    return mDittaInLinea::EsisteValoreSessione(ChiavePrestazioniF4) &&
           mDittaInLinea::ValoriSessione(ChiavePrestazioniF4).toBool();
}

void prestazioniF4(bool valore)
{
    mDittaInLinea::ValoreSessione(ChiavePrestazioniF4, valore);
}

// "True"/"False": the flag's text in its hidden column (shown, never read back).
QString testoVero(bool valore)
{
    return valore ? QStringLiteral("True") : QStringLiteral("False");
}

// A line as the grid shows it: a line without an amount keeps only its text
// and management data; a quantity is kept to the four decimals of money. On
// a pro-forma a line of amount 0 shows neither amount nor rate.
RigaFattura comeMostrata(const RigaFattura &r, bool lProForma)
{
    RigaFattura m;
    m.cDescrizione = r.cDescrizione;
    m.cTipoDato = r.cTipoDato;
    m.cRiferimentoTesto = r.cRiferimentoTesto;
    m.nRiferimentoNumero = r.nRiferimentoNumero;
    m.cRiferimentoData = r.cRiferimentoData;
    // The early return drops whatever amount, rate, code or ID the source line carried: those
    // fields keep the defaults of RigaFattura, so the stored line agrees with its empty cells.
    if (r.lSenzaImporto) {
        m.lSenzaImporto = true;
        m.lAliquotaVuota = true;
        return m;
    }
    // The full copy also brings in the caller's lAliquotaVuota, which the next statement
    // recomputes from mode and amount. On an invoice it therefore ends up false even for an amount
    // of 0.
    m = r;
    m.lAliquotaVuota = lProForma && r.nImporto.isZero();
    if (m.lAliquotaVuota)
        m.nAliquotaIva = Currency();
    // The round trip through Currency makes the stored quantity equal to the one shown: 0.33333
    // becomes 0.3333 in both places.
    m.nQuantita = Currency::daDouble(r.nQuantita).comeDouble();
    return m;
}

// A block of grid changes with its drawing suspended.
class SenzaRidisegno
{
public:
    // The earlier drawing state is remembered rather than assumed to be on, so blocks can nest: an
    // inner one puts back "off" and the outermost one puts back what it found.
    explicit SenzaRidisegno(GrigliaRighe *g) : m_g(g), m_prima(g->Ridisegno()) { g->Ridisegno(false); }
    ~SenzaRidisegno()
    {
        if (m_g)
            m_g->Ridisegno(m_prima);
    }
    // A copy would restore the drawing state a second time, possibly in the middle of another
    // block.
    SenzaRidisegno(const SenzaRidisegno &) = delete;
    SenzaRidisegno &operator=(const SenzaRidisegno &) = delete;

private:
    // A guarded pointer, so that the destructor skips the restore if the grid was destroyed during
    // the block.
    QPointer<GrigliaRighe> m_g;
    bool m_prima;
};

// Centred over the cell with its top at the cell's top, kept on the screen.
QPoint posizioneCentrata(const QRect &cella, const QSize &dialogo, const QRect &schermo)
{
    // With a cell at left 100, 150 wide, and a dialog 300 wide, x is 100 + 75 - 150 = 25.
    // QRect::right() is left + width - 1, hence the + 1 below: on a screen from 0 to 1023 a dialog
    // 300 wide starts at 724 at the latest.
    int x = cella.left() + cella.width() / 2 - dialogo.width() / 2;
    int y = cella.top();
    if (x + dialogo.width() > schermo.right() + 1)
        x = schermo.right() + 1 - dialogo.width();
    if (y + dialogo.height() > schermo.bottom() + 1)
        y = schermo.bottom() + 1 - dialogo.height();
    // The left and top limits are applied last, so a dialog larger than the screen still shows its
    // top-left corner and overflows to the right or below.
    return QPoint(qMax(x, schermo.left()), qMax(y, schermo.top()));
}

} // namespace

// The state is kept by reference and must outlive the editor. The window serves both as QObject
// parent and as parent of the dialogs opened here.
EditorRigheFattura::EditorRigheFattura(StatoFattura &stato, QWidget *finestra, Modo modo)
    : QObject(finestra), m_stato(stato), m_finestra(finestra), m_modo(modo)
{
}

EditorRigheFattura::~EditorRigheFattura()
{
    // The grid may be destroyed before the editor; the guarded pointer is then null and there is
    // nothing to detach from. Qt ignores the request when this object was never installed as a
    // filter.
    if (m_griglia)
        m_griglia->removeEventFilter(this);
}

void EditorRigheFattura::Inizializza(GrigliaRighe *grdInput0)
{
    m_griglia = grdInput0;
    {
        SenzaRidisegno blocco(grdInput0);
        grdInput0->Colonne(0);
        // The 200 is the room of the other two visible invoice columns, 150 + 50. A grid 900 wide
        // leaves 700 for the description; one 300 wide would leave 100, so the minimum of 150
        // applies.
        const int descrizione = qMax(LarghezzaImporto, grdInput0->LarghezzaDisponibile() - 200);
        struct Definizione
        {
            const char *chiave;
            const char *intestazione;
            int larghezza;
            bool visibile;
            int allineamento;
        };
        // The position in this table is the column number less one, so its order must follow the
        // Colonna enum. A new column needs an entry here, an enum value and a larger NumeroColonne
        // together.
        static const Definizione colonne[NumeroColonne] = {
            {"Descrizione", "Descrizione", 0, true, GrigliaRighe::Sinistra},
            {"Importo", "Importo", LarghezzaImporto, true, GrigliaRighe::Destra},
            {"AliquotaIva", "Alq.", 0, false, GrigliaRighe::Sinistra},
            {"IdImportiDaFatturare", "", 0, false, GrigliaRighe::Sinistra},
            {"RichiestaQuantita", "", 0, false, GrigliaRighe::Sinistra},
            {"Quantita", "", 0, false, GrigliaRighe::Sinistra},
            {"ImportoUnitario", "", 0, false, GrigliaRighe::Sinistra},
            {"TipoAddebito", "", 0, false, GrigliaRighe::Sinistra},
            {"Cassa1", "", 0, false, GrigliaRighe::Sinistra},
            {"Cassa2", "", 0, false, GrigliaRighe::Sinistra},
            {"RitenutaAcconto", "", 0, false, GrigliaRighe::Sinistra},
            {"codSiglaPrestazione", "", 0, false, GrigliaRighe::Sinistra},
            {"codSiglaIva", "Iva", LarghezzaSiglaIva, true, GrigliaRighe::Centrato},
            {"codPianoDeiConti", "", 0, false, GrigliaRighe::Sinistra},
            {"TipoDato", "", 0, false, GrigliaRighe::Sinistra},
            {"RiferimentoTesto", "", 0, false, GrigliaRighe::Sinistra},
            {"RiferimentoNumero", "", 0, false, GrigliaRighe::Sinistra},
            {"RiferimentoData", "", 0, false, GrigliaRighe::Sinistra},
            {"AltraRitenuta", "", 0, false, GrigliaRighe::Sinistra},
        };
        for (int c = 0; c < NumeroColonne; ++c) {
            // A copy is taken because the table is static and shared by both modes; the pro-forma
            // changes below must not reach it. In a pro-forma grid 900 wide the amount gets 900 -
            // 385 - 35 = 480, and never less than 35.
            Definizione d = colonne[c];
            if (proForma()) {
                // Text, amount and rate shown; the VAT code is not typed.
                if (c + 1 == ColAliquotaIva)
                    d = {"AliquotaIva", "Alq.", LarghezzaAliquotaProForma, true, GrigliaRighe::Centrato};
                else if (c + 1 == ColSiglaIva)
                    d = {"codSiglaIva", "", 0, false, GrigliaRighe::Sinistra};
                else if (c + 1 == ColDescrizione)
                    d.larghezza = LarghezzaDescrizioneProForma;
                else if (c + 1 == ColImporto)
                    d.larghezza =
                        qMax(LarghezzaAliquotaProForma, grdInput0->LarghezzaDisponibile() -
                                                            LarghezzaDescrizioneProForma - LarghezzaAliquotaProForma);
            }
            // A width of 0 on a visible column stands for "use the computed description width". On
            // a hidden column it is passed on as 0.
            grdInput0->AggiungiColonna(QString::fromLatin1(d.chiave), QString::fromLatin1(d.intestazione),
                                       d.larghezza == 0 && d.visibile ? descrizione : d.larghezza, d.visibile, 0,
                                       d.allineamento);
        }
        grdInput0->FormatoColonna(QStringLiteral("Importo"), QStringLiteral("#,##0.00"));
    }

    // The line editor is bound once the columns exist, and the typed columns are described after
    // that. This object is passed as its host, which is how the cell and row handlers below get
    // called.
    m_objGridFattura = std::make_unique<cDataGrid>(this);
    m_objGridFattura->Inizializza(grdInput0);
    QLabel *etichetta = m_objGridFattura->Etichetta();

    cDato *d = m_objGridFattura->InitColonnaInput(ColDescrizione, true, 0, false);
    d->Etichetta(QStringLiteral("Descrizione"));
    d->TipoInput(cDato::InputTesto);
    d->LunghezzaMassima(900);
    CampiPrestazioni::LegaElencoPrestazioni(*d, CampiPrestazioni::ElencoPrestazioni::Prestazioni, etichetta);

    d = m_objGridFattura->InitColonnaInput(ColImporto, true, 2, true);
    d->Etichetta(QStringLiteral("Importo"));
    d->TipoInput(cDato::InputDecimale);
    d->LunghezzaMassima(12);
    d->Decimali(3);
    d->ValoreMassimo(99999999);
    // The pro-forma stops here, leaving the VAT code column without an input descriptor: the code
    // is settled by CellaConferma and RigaFineInput instead.
    if (proForma())
        return;

    d = m_objGridFattura->InitColonnaInput(ColSiglaIva, true, 1, false);
    d->Etichetta(QStringLiteral("Sigla Iva"));
    d->TipoInput(cDato::InputTesto);
    d->LunghezzaMassima(CampiPrestazioni::LunghezzaSiglaIva);
    d->SenzaSpazi(true);
    d->Maiuscolo(true);
    CampiPrestazioni::LegaElencoSigleIva(*d, etichetta);
    // The description goes to the grid's own label.
    d->Direttiva(DirettiveCampo::VerificaCodice(mDittaInLinea::ConnessioneAzienda, CampiPrestazioni::QuerySiglaIva(),
                                                DirettiveCampo::EtichettaCampo(), QStringLiteral("Descrizione")));
}

bool EditorRigheFattura::Modificabile() const
{
    // Also false before Inizializza has created the line editor, so the key handlers can call it
    // at any time.
    return m_objGridFattura && !m_objGridFattura->DisabilitaInserimento();
}

// ---- Lines from the charge queue -----------------------------------------------------

void EditorRigheFattura::CaricaAddebiti(qint32 nIDFatturaEmessa, bool lSoloProForma, const QString &cCliente)
{
    if (!m_griglia)
        return;
    m_griglia->PuntoTabulazione(true);
    std::vector<RigaFattura> righe;
    bool ok = false;
    // The customer field is free text: " 125 " gives 125, while an empty or non-numeric text sets
    // ok to false. In that case no query runs and the empty list passed to MostraRighe clears the
    // grid.
    const qint64 cliente = cCliente.trimmed().toLongLong(&ok);
    if (ok) {
        try {
            righe = ArchivioRigheFattura::Azienda().Addebiti(
                cliente, nIDFatturaEmessa, lSoloProForma ? std::optional<qint32>(m_stato.nIDProForma) : std::nullopt,
                m_stato.cSiglaIvaEsenzione);
        } catch (const Errore &e) {
            // A queue that cannot be read loads no line.
            tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical);
            righe.clear();
        }
    }
    // The lines are stored before the totals are asked for, because the callback works from
    // Righe(). The grid is refilled even after a failed read, so lines of the previous customer do
    // not stay on the card.
    MostraRighe(righe);
    DimensionaGrigliaRighe();
    if (m_stato.lInserimento && richiami.CalcolaTotali)
        richiami.CalcolaTotali();
}

void EditorRigheFattura::MostraRighe(const std::vector<RigaFattura> &righe)
{
    if (!m_griglia)
        return;
    {
        SenzaRidisegno blocco(m_griglia);
        // Grid and vector are emptied together so that row r stays line r - 1. The argument must
        // not be m_righe itself, which is cleared before the loop reads it; a copy from Righe() is
        // fine.
        m_griglia->Righe(0);
        m_righe.clear();
        m_rigaNuova = 0;
        for (const RigaFattura &r : righe) {
            // The normalised line is stored before its row is written: scriviRiga takes it from
            // m_righe, and scriviRichiestaQuantita looks it up there by row number. The grid
            // started empty, so its row count after AggiungiRiga is the number of this line.
            m_righe.push_back(comeMostrata(r, proForma()));
            m_griglia->AggiungiRiga();
            const int riga = m_griglia->Righe();
            scriviRiga(riga, m_righe.back());
            m_griglia->AdattaAltezzaRiga(riga);
        }
        // The entry row, only after lines.
        if (!righe.empty()) {
            // Three lines give rows 1 to 3 plus entry row 4, which becomes the current one. The
            // entry row has no element in m_righe.
            m_griglia->AggiungiRiga();
            m_griglia->RigaCorrente(m_griglia->Righe());
        }
    }
}

void EditorRigheFattura::SvuotaRighe()
{
    m_righe.clear();
    // A row number left over from the emptied document could otherwise make RigaFineInput erase a
    // line of the next one.
    m_rigaNuova = 0;
    if (m_griglia)
        m_griglia->Righe(0);
}

RigaFattura *EditorRigheFattura::riga(int nRow)
{
    // With three lines, row 3 gives index 2, while rows 0 and 4 give nullptr. The test for 1 is
    // needed because row 0 would pass the size comparison and then index far out of range. The
    // pointer goes stale as soon as a line is inserted into or erased from m_righe, so fetch it
    // again after either.
    return nRow >= 1 && size_t(nRow) <= m_righe.size() ? &m_righe[size_t(nRow - 1)] : nullptr;
}

const RigaFattura *EditorRigheFattura::Riga(int nRow) const
{
    return nRow >= 1 && size_t(nRow) <= m_righe.size() ? &m_righe[size_t(nRow - 1)] : nullptr;
}

void EditorRigheFattura::scriviRiga(int riga, const RigaFattura &r)
{
    GrigliaRighe &g = *m_griglia;
    // The description wraps, so its row height depends on the column width; MostraRighe adapts the
    // height right after this call.
    g.ImpostaCella(riga, ColDescrizione, r.cDescrizione, GrigliaRighe::ACapo);
    if (r.lSenzaImporto) {
        // A line that only records data (an imported line of another nature,
        // a remark): every other column stays empty, its management data aside.
        g.TestoCella(riga, ColTipoDato, r.cTipoDato);
        // The early return below leaves the remaining cells untouched rather than blanking them,
        // so this branch counts on a freshly added row, as MostraRighe provides.
        g.TestoCella(riga, ColRiferimentoTesto, r.cRiferimentoTesto);
        g.ImpostaCella(riga, ColRiferimentoNumero, TestoSemplice(r.nRiferimentoNumero), GrigliaRighe::Sinistra,
                       r.nRiferimentoNumero);
        g.TestoCella(riga, ColRiferimentoData, r.cRiferimentoData);
        return;
    }
    if (r.lAliquotaVuota) {
        // Unlike a line without an amount, this one keeps its hidden columns: only the texts of
        // amount and rate are blank, with zero as the cell value.
        g.ImpostaCella(riga, ColImporto, QString(), GrigliaRighe::Destra, Currency());
        g.ImpostaCella(riga, ColAliquotaIva, QString(), GrigliaRighe::Centrato, Currency());
    } else {
        // The cell receives both a text and a value: the text follows the column's format, while
        // the value is the amount with all its decimals.
        g.ImpostaCella(riga, ColImporto, g.TestoFormattato(ColImporto, r.nImporto), GrigliaRighe::Destra, r.nImporto);
        g.ImpostaCella(riga, ColAliquotaIva, TestoSemplice(r.nAliquotaIva), GrigliaRighe::Centrato, r.nAliquotaIva);
    }
    g.ImpostaCella(riga, ColIdImportiDaFatturare, QString::number(r.nIdImportoDaFatturare), GrigliaRighe::Sinistra,
                   Currency::daUnita(r.nIdImportoDaFatturare));
    scriviRichiestaQuantita(riga, r.lRichiestaQuantita);
    const Currency quantita = Currency::daDouble(r.nQuantita);
    g.ImpostaCella(riga, ColQuantita, TestoSemplice(quantita), GrigliaRighe::Sinistra, quantita);
    g.ImpostaCella(riga, ColImportoUnitario, TestoSemplice(r.nImportoUnitario), GrigliaRighe::Sinistra,
                   r.nImportoUnitario);
    g.ImpostaCella(riga, ColTipoAddebito, QString::number(r.nTipoAddebito), GrigliaRighe::Sinistra,
                   Currency::daUnita(r.nTipoAddebito));
    g.TestoCella(riga, ColSiglaPrestazione, r.cSiglaPrestazione);
    g.ImpostaCella(riga, ColSiglaIva, r.cSiglaIva, GrigliaRighe::Centrato);
    g.TestoCella(riga, ColPianoDeiConti, r.cContoRicavo);
    g.TestoCella(riga, ColTipoDato, r.cTipoDato);
    g.TestoCella(riga, ColRiferimentoTesto, r.cRiferimentoTesto);
    g.ImpostaCella(riga, ColRiferimentoNumero, TestoSemplice(r.nRiferimentoNumero), GrigliaRighe::Sinistra,
                   r.nRiferimentoNumero);
    g.TestoCella(riga, ColRiferimentoData, r.cRiferimentoData);
}

void EditorRigheFattura::scriviQuantita(int nRow, const Quantita &q)
{
    // Sets quantity and unit price but not the amount. CellaModifica stores that itself, and
    // CellaKeyPress sends it through the open cell. A row without a line gets its cells only.
    if (RigaFattura *r = riga(nRow)) {
        r->nQuantita = q.nQuantita.comeDouble();
        r->nImportoUnitario = q.nImpUnitario;
    }
    m_griglia->ImpostaCella(nRow, ColQuantita, TestoSemplice(q.nQuantita), GrigliaRighe::Sinistra, q.nQuantita);
    m_griglia->ImpostaCella(nRow, ColImportoUnitario, TestoSemplice(q.nImpUnitario), GrigliaRighe::Sinistra,
                            q.nImpUnitario);
}

void EditorRigheFattura::DimensionaGrigliaRighe()
{
    if (!m_griglia)
        return;
    SenzaRidisegno blocco(m_griglia);
    if (proForma()) {
        m_griglia->LarghezzaColonna(ColDescrizione, LarghezzaDescrizioneProForma);
        m_griglia->LarghezzaColonna(ColAliquotaIva, LarghezzaAliquotaProForma);
        m_griglia->LarghezzaColonna(ColImporto, qMax(LarghezzaAliquotaProForma, m_griglia->LarghezzaDisponibile() -
                                                                                    LarghezzaDescrizioneProForma -
                                                                                    LarghezzaAliquotaProForma));
    } else {
        m_griglia->LarghezzaColonna(ColImporto, LarghezzaImporto);
        m_griglia->LarghezzaColonna(ColSiglaIva, LarghezzaSiglaIva);
        // In a grid 900 wide the description gets 900 - 150 - 50 = 700. The minimum of 50 keeps
        // the column visible in a very narrow grid.
        m_griglia->LarghezzaColonna(ColDescrizione, qMax(LarghezzaSiglaIva, m_griglia->LarghezzaDisponibile() -
                                                                                LarghezzaImporto - LarghezzaSiglaIva));
    }
    // Heights come after widths, since a narrower description wraps onto more lines.
    for (int r = 1; r <= m_griglia->Righe(); ++r)
        m_griglia->AdattaAltezzaRiga(r);
}

std::vector<RigaFattura> EditorRigheFattura::Righe() const
{
    // A copy, so the caller can keep it while editing goes on. It includes a new line still being
    // typed, because RigaInizioInput inserts the line before its first cell is filled.
    return m_righe;
}

void EditorRigheFattura::scriviRichiestaQuantita(int nRow, bool valore)
{
    if (RigaFattura *r = riga(nRow))
        r->lRichiestaQuantita = valore;
    m_griglia->ImpostaCella(nRow, ColRichiestaQuantita, testoVero(valore), GrigliaRighe::Sinistra,
                            Currency::daUnita(valore ? 1 : 0));
}

bool EditorRigheFattura::richiestaQuantita(int nRow) const
{
    const RigaFattura *r = Riga(nRow);
    // A row without a line answers false, so its amount is typed normally.
    return r && r->lRichiestaQuantita;
}

QString EditorRigheFattura::siglaPredefinita() const
{
    return mSiglaIva::SiglaIvaPrestazione(QString(), m_stato.cSiglaIvaEsenzione).trimmed();
}

// ---- Keys of the grid ----------------------------------------------------------------

void EditorRigheFattura::TastoF2F4()
{
    if (!m_griglia || !Modificabile())
        return;
    cDataGrid &g = *m_objGridFattura;
    // The current cell's box opened as a typed blank would open it, without
    // the blank; then the column's list.
    if (!g.RigaInModifica()) {
        // Without rows or a current row there is no cell to open, and so no column whose list
        // could be run.
        if (m_griglia->Righe() == 0 || m_griglia->RigaCorrente() < 1)
            return;
        m_griglia->RichiediModifica(' ');
    }
    // The list runs through the grid: a service or VAT code chosen fills the
    // line as the code typed and Enter do.
    (void)g.ElencoCella();
}

void EditorRigheFattura::TastoF7()
{
    if (!m_griglia || !Modificabile() || proForma())
        return;
    GrigliaRighe &g = *m_griglia;
    const int nRow = g.RigaCorrente();
    // The entry row has no line and yields nullptr. The row comparison also leaves out the grid's
    // last row while a new line is being typed in it.
    const RigaFattura *linea = riga(nRow);
    if (!linea || nRow >= g.Righe())
        return;
    if (linea->cDescrizione.trimmed().isEmpty() && linea->nImporto.isZero())
        return;
    // The dialog starts from the line's own values, so a field it leaves alone comes back
    // unchanged. exec() runs its own event loop, during which lines can move or vanish: linea must
    // not be used after it, and the line is looked up again.
    frmAltriDatiGestionali dialogo(m_finestra);
    dialogo.cDescrizione = linea->cDescrizione;
    dialogo.cTipoDato = linea->cTipoDato;
    dialogo.cRiferimentoTesto = linea->cRiferimentoTesto;
    dialogo.nRiferimentoNumero = linea->nRiferimentoNumero;
    dialogo.cRiferimentoData = linea->cRiferimentoData;
    dialogo.exec();
    // The line may have gone meanwhile.
    RigaFattura *r = riga(nRow);
    if (!m_griglia || !r || nRow > m_griglia->Righe())
        return;
    const int riga = nRow;
    r->cTipoDato = dialogo.cTipoDato;
    r->cRiferimentoTesto = dialogo.cRiferimentoTesto;
    r->nRiferimentoNumero = dialogo.nRiferimentoNumero;
    r->cRiferimentoData = dialogo.cRiferimentoData;
    g.TestoCella(riga, ColTipoDato, dialogo.cTipoDato);
    g.TestoCella(riga, ColRiferimentoTesto, dialogo.cRiferimentoTesto);
    g.ImpostaCella(riga, ColRiferimentoNumero, TestoSemplice(dialogo.nRiferimentoNumero), GrigliaRighe::Sinistra,
                   dialogo.nRiferimentoNumero);
    g.TestoCella(riga, ColRiferimentoData, dialogo.cRiferimentoData);
}

// ---- The quantity dialog ---------------------------------------------------------------

EditorRigheFattura::Quantita EditorRigheFattura::eseguiQuantita(int riga)
{
    frmInputQuantita dialogo(m_finestra);
    if (const RigaFattura *r = Riga(riga)) {
        // On a row without a line the dialog keeps its own starting values.
        dialogo.nQuantita = Currency::daDouble(r->nQuantita);
        dialogo.nImpUnitario = r->nImportoUnitario;
    }
    // The size has to be settled before the dialog is placed, because centring and screen limits
    // are computed from it.
    dialogo.adjustSize();
    QRect cella = m_griglia->RettangoloCella(riga, ColImporto);
    // The cell rectangle is relative to the grid. Moving its corner to global coordinates keeps
    // its size and lets it be compared with the screen area.
    cella.moveTopLeft(m_griglia->mapToGlobal(cella.topLeft()));
    const QScreen *schermo = m_griglia->screen();
    const QRect area = schermo ? schermo->geometry() : QRect(0, 0, 1024, 768);
    // Takes the larger width and the larger height of the framed and the plain size, so the
    // placement does not work with less than the dialog itself needs.
    const QSize dimensione = dialogo.frameGeometry().size().expandedTo(dialogo.size());
    dialogo.move(richiami.PosizioneQuantita ? richiami.PosizioneQuantita(cella, dimensione, area)
                                            : posizioneCentrata(cella, dimensione, area));
    dialogo.exec();
    return {dialogo.nQuantita, dialogo.nImpUnitario, dialogo.nImporto};
}

// ---- Events of the line editor -------------------------------------------------------

void EditorRigheFattura::RigaInizioInput(qint32 nRow, qint32 &, bool lNuovaRiga)
{
    // A new row of the grid is a new line, still without text, amount or rate.
    if (lNuovaRiga && nRow >= 1) {
        RigaFattura nuova;
        nuova.lSenzaImporto = true;
        nuova.lAliquotaVuota = true;
        // With three lines, row 4 appends at position 3 and row 2 inserts at position 1, pushing
        // the old second line down. A row beyond the end is brought back to the end, so the
        // insertion point stays valid. m_rigaNuova keeps the position plus one, for RigaFineInput
        // to find the line if the row is abandoned.
        const size_t posizione = qMin(size_t(nRow - 1), m_righe.size());
        m_righe.insert(m_righe.begin() + qsizetype(posizione), nuova);
        m_rigaNuova = int(posizione) + 1;
    }
    DimensionaGrigliaRighe();
}

void EditorRigheFattura::CellaModifica(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, bool &lNuovaRiga,
                                       bool &lSaltaCella)
{
    // CellaConferma is not told whether the row is new, so the answer is kept here for its choice
    // between defaults and existing values.
    m_nuovaRiga = lNuovaRiga;
    if (nCol != ColImporto || !richiestaQuantita(nRow))
        return;
    // A line priced by quantity takes its amount from the dialog, never typed.
    const Quantita q = eseguiQuantita(nRow);
    if (!m_griglia)
        return;
    scriviQuantita(nRow, q);
    if (RigaFattura *r = riga(nRow)) {
        // The amount goes into the line here because the cell is about to be skipped and is not
        // confirmed by typing. cText and nValue hand the same amount to the grid.
        r->nImporto = q.nImporto;
        r->lSenzaImporto = false;
    }
    cText = TestoSemplice(q.nImporto);
    nValue = q.nImporto;
    lSaltaCella = true;
}

void EditorRigheFattura::CellaKeyPress(qint16 &KeyAscii, QLineEdit *objText, qint32 &nRow, qint32 &nCol)
{
    if (proForma() || nCol != ColImporto || (KeyAscii != 'q' && KeyAscii != 'Q'))
        return;
    // The letter is never part of the amount.
    KeyAscii = 0;
    // The dialog runs its own event loop, in which the grid can be destroyed; the pointer is
    // tested again before anything is written.
    const Quantita q = eseguiQuantita(nRow);
    if (!m_griglia)
        return;
    // From now on the line counts as priced by quantity: the next time its amount cell opens,
    // CellaModifica shows the dialog instead of letting the amount be typed.
    scriviRichiestaQuantita(nRow, true);
    scriviQuantita(nRow, q);
    // Every decimal of the product is handed over (the descriptor would round it to its own).
    (void)m_objGridFattura->ColonnaInput(ColImporto).Valore(TestoSemplice(q.nImporto));
    // Enter confirms the amount with that value and moves on.
    if (objText) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. The value has to be in the input column already, since this key press confirms
        // it.
        QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(objText, &invio);
    }
}

void EditorRigheFattura::CellaValidate(QString &cText, qint32 &, qint32 &nCol, Currency &, bool &)
{
    if (nCol != ColDescrizione || prestazioniF4())
        return;
    // Any text may be a line's text: the cell is always accepted.
    prestazioniF4(ArchivioRigheFattura::Azienda().EsistePrestazione(mDittaInLinea::TogliApici(cText)));
}

void EditorRigheFattura::CellaConferma(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, QLabel *)
{
    RigaFattura *r = riga(nRow);
    if (!r)
        return;
    // What was typed goes into the line as the grid writes it into the cell.
    if (nCol == ColImporto) {
        // Only the amount is taken here. The rate, and whether the line counts in the totals, are
        // settled when the row is finished.
        r->nImporto = nValue;
        r->lSenzaImporto = false;
        return;
    }
    if (nCol == ColSiglaIva) {
        // The rate still belongs to the previous code at this point; RigaFineInput derives it
        // again from the final code.
        r->cSiglaIva = cText;
        return;
    }
    if (nCol != ColDescrizione)
        return;
    GrigliaRighe &g = *m_griglia;
    if (prestazioniF4()) {
        const QString codice = mDittaInLinea::TogliApici(cText);
        const auto p = ArchivioRigheFattura::Azienda().LeggiPrestazione(codice);
        if (!p) {
            r->cDescrizione = cText; // an unknown code stays as the line's text
            return;
        }
        r->cSiglaPrestazione = codice;
        g.TestoCella(nRow, ColSiglaPrestazione, codice);
        // The customer's exemption wins over the service's own code, which wins over the default
        // code.
        QString sigla = p->cSiglaIva.isEmpty() ? mSiglaIva::SiglaIvaPrestazione(QString(), QString()) : p->cSiglaIva;
        if (!m_stato.cSiglaIvaEsenzione.isEmpty())
            sigla = m_stato.cSiglaIvaEsenzione;
        r->cSiglaIva = sigla;
        g.ImpostaCella(nRow, ColSiglaIva, sigla, GrigliaRighe::Centrato);
        r->cContoRicavo = p->cContoRicavo;
        g.TestoCella(nRow, ColPianoDeiConti, p->cContoRicavo);
        // cText is the caller's text, so assigning it replaces the typed code with the service's
        // invoice wording in the cell as well as in the line.
        cText = p->cRigaInFattura;
        r->cDescrizione = cText;
        if (p->lRichiestaQuantita) {
            // For a service priced by quantity nImporto00 is the unit price: a value of 40 becomes
            // 40 per unit, and the amount waits for the dialog that CellaModifica opens on the
            // amount cell. For other services the same 40 is the amount of the line.
            r->nImportoUnitario = p->nImporto00;
            g.ImpostaCella(nRow, ColImportoUnitario, TestoSemplice(p->nImporto00), GrigliaRighe::Sinistra,
                           p->nImporto00);
        } else {
            r->nImporto = p->nImporto00;
            r->lSenzaImporto = false;
            g.ImpostaCella(nRow, ColImporto, g.TestoFormattato(ColImporto, p->nImporto00), GrigliaRighe::Destra,
                           p->nImporto00);
        }
        scriviRichiestaQuantita(nRow, p->lRichiestaQuantita);
        r->nTipoAddebito = p->nTipoAddebito;
        g.ImpostaCella(nRow, ColTipoAddebito, QString::number(p->nTipoAddebito), GrigliaRighe::Sinistra,
                       Currency::daUnita(p->nTipoAddebito));
        return;
    }
    r->cDescrizione = cText;
    // A free text: a new line gets its defaults, an existing one keeps its own.
    if (!m_nuovaRiga)
        return;
    r->nTipoAddebito = 0;
    g.ImpostaCella(nRow, ColTipoAddebito, QStringLiteral("0"), GrigliaRighe::Sinistra, Currency());
    // The flag keeps its value; the call is there to give the hidden cell of the new row its text.
    scriviRichiestaQuantita(nRow, r->lRichiestaQuantita);
    r->cSiglaIva = siglaPredefinita();
    g.ImpostaCella(nRow, ColSiglaIva, r->cSiglaIva, GrigliaRighe::Centrato);
    r->cContoRicavo.clear();
    g.TestoCella(nRow, ColPianoDeiConti, QString());
}

void EditorRigheFattura::RigaFineInput(qint32 &nRow, bool &Cancel)
{
    // A new row left with Esc is gone from the grid: its line goes too.
    if (Cancel && nRow == 0 && m_rigaNuova > 0 && size_t(m_rigaNuova) <= m_righe.size())
        m_righe.erase(m_righe.begin() + (m_rigaNuova - 1));
    m_rigaNuova = 0;
    // Looked up after the erase above, which shifts the later lines and would leave an earlier
    // pointer dangling.
    RigaFattura *r = riga(nRow);
    if (!Cancel && m_griglia && r && nRow <= m_griglia->Righe()) {
        GrigliaRighe &g = *m_griglia;
        if (r->cSiglaIva.trimmed().isEmpty())
            r->cSiglaIva = mSiglaIva::SiglaIvaPrestazione(QString(), QString());
        // The customer's exemption holds for every line, also of a stored
        // document (the pro-forma applies it as a line is filled).
        if (!m_stato.cSiglaIvaEsenzione.isEmpty() && !proForma())
            r->cSiglaIva = m_stato.cSiglaIvaEsenzione;
        g.ImpostaCella(nRow, ColSiglaIva, r->cSiglaIva, GrigliaRighe::Centrato);
        // The rate follows the code that is finally in force, so it is read after the default and
        // the exemption have been applied.
        r->nAliquotaIva = mSiglaIva::AliquotaSiglaIva(r->cSiglaIva);
        r->lSenzaImporto = false;
        // A new line carries this flag from RigaInizioInput, which keeps it out of the totals
        // until now. On an invoice it is cleared; on a pro-forma it stays set for an amount of 0,
        // and rate and both cells are blanked.
        r->lAliquotaVuota = proForma() && r->nImporto.isZero();
        if (r->lAliquotaVuota) {
            r->nAliquotaIva = Currency();
            g.ImpostaCella(nRow, ColImporto, QString(), GrigliaRighe::Destra, Currency());
            g.ImpostaCella(nRow, ColAliquotaIva, QString(), GrigliaRighe::Centrato, Currency());
        } else {
            g.ImpostaCella(nRow, ColAliquotaIva, TestoSemplice(r->nAliquotaIva), GrigliaRighe::Centrato,
                           r->nAliquotaIva);
        }
        if (richiami.CalcolaTotali)
            richiami.CalcolaTotali();
        m_stato.lRigheModificate = true;
    }
    DimensionaGrigliaRighe();
    // Cleared on cancel too. Otherwise CellaValidate would skip its lookup on the next line and
    // plain text would be taken for a service code.
    prestazioniF4(false);
    aggiornaDopoRighe();
}

void EditorRigheFattura::aggiornaDopoRighe()
{
    if (richiami.AggiornaPannello)
        richiami.AggiornaPannello();
    // Rates of 4, 0, 20 and 0 add up to 24 and pass false; four zero rates pass true, which hides
    // the rows.
    if (richiami.ImpostaVisibilitaTotali)
        richiami.ImpostaVisibilitaTotali(
            (m_stato.nAlqCassa1 + m_stato.nAlqCassa2 + m_stato.nAlqRitenuta + m_stato.nAlqAltraRitenuta).isZero());
}

void EditorRigheFattura::RigaElimina(qint32 &nRow, bool &Cancel)
{
    if (const RigaFattura *r = Riga(nRow); r && richiami.RigaNonEliminabile && richiami.RigaNonEliminabile(*r)) {
        Cancel = true;
        // With 0 here RigaEliminata has no line to erase, so a refused delete cannot act on a row
        // remembered from an earlier one.
        m_rigaDaEliminare = 0;
        return;
    }
    // Only an explicit Yes deletes: No, or closing the question, keeps the line.
    const quint8 risposta = tqSistema::Messaggio(
        QStringLiteral("Confermi l'eliminazione della riga selezionata?"),
        tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2, QStringLiteral("Elimina riga"));
    Cancel = risposta != tqSistema::vbYes;
    // RigaEliminata ignores the row it is given and relies on this number, recorded while row and
    // line still match.
    m_rigaDaEliminare = Cancel ? 0 : nRow;
}

void EditorRigheFattura::RigaEliminata(qint32 &)
{
    // The grid removed the row asked for: its line goes.
    if (m_rigaDaEliminare >= 1 && size_t(m_rigaDaEliminare) <= m_righe.size())
        m_righe.erase(m_righe.begin() + (m_rigaDaEliminare - 1));
    // Reset at once, so that one confirmation removes one line. Of four lines, deleting row 2
    // erases index 1 and the old third line becomes row 2. The totals follow the erase because
    // they are computed from Righe().
    m_rigaDaEliminare = 0;
    if (richiami.CalcolaTotali)
        richiami.CalcolaTotali();
    DimensionaGrigliaRighe();
    m_stato.lRigheModificate = true;
    if (richiami.AggiornaPannello)
        richiami.AggiornaPannello();
}
