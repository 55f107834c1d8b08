/*
 * Lets the user choose the row from which the next accounting export starts, and mark or unmark
 * single rows, with one window class that takes its names, texts and sizes from a table looked up
 * by kind. When the frame shows the list, it moves to the first row still to export. A choice
 * passes through ElencoSeleziona, Abilitato and Domanda before the archive's Scegli changes
 * anything; the keys S and N go from eventFilter to Marca, which checks the same right. The window
 * keeps no rows or connection of its own, only the kind.
 */
#include "exchange/frmControlloEsportazione.h"

#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"

#include <QKeyEvent>
#include <QTableView>

namespace tg = tqGestioneTabelle;
namespace acc = tqGestioneAccessoMenu;
using Tipo = ArchivioControlloEsportazione::Tipo;

const QString frmControlloEsportazione::MessaggioNonAbilitato =
    QStringLiteral("Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !");

namespace {

// The four windows.
struct Controllo
{
    Tipo tipo;
    const char *nome;
    const char *didascalia;
    const char *intestazione;
    // There are 1440 twips to the inch, so the 10050 of the customers' window is just under 7
    // inches.
    int larghezza; // twips
    int altezza;
};

// A new kind needs a row here and its own question in Domanda. The first row doubles as the
// fallback of DelTipo, so moving it changes what an unlisted kind gets.
const Controllo Controlli[] = {
    {.tipo = Tipo::Rubrica,
     .nome = "frmControlloRubrica",
     .didascalia = "Controllo Esportazione Clienti",
     .intestazione = "Selezionare il primo cliente da esportare",
     .larghezza = 10050,
     .altezza = 6750},
    {.tipo = Tipo::Fatture,
     .nome = "frmControlloFatture",
     .didascalia = "Controllo Esportazione Fatture",
     .intestazione = "Selezionare la prima fattura da esportare",
     .larghezza = 9690,
     .altezza = 6780},
    {.tipo = Tipo::NoteCredito,
     .nome = "frmControlloNoteCredito",
     .didascalia = "Controllo Esportazione Note di Credito",
     .intestazione = "Selezionare la prima nota credito da esportare",
     .larghezza = 9690,
     .altezza = 6780},
    {.tipo = Tipo::Incassi,
     .nome = "frmControlloIncassi",
     .didascalia = "Controllo Esportazione Incassi",
     .intestazione = "Selezionare il primo incasso da esportare",
     .larghezza = 9840,
     .altezza = 6690},
};

// Searches by kind and not by position, so the enum's order need not match the table's. The
// reference points into the static table and can be kept.
const Controllo &DelTipo(Tipo tipo)
{
    for (const Controllo &c : Controlli)
        if (c.tipo == tipo)
            return c;
    return Controlli[0];
}

// An invalid date gives empty text, so a question can still be built for a row without one; 5
// March 2024 gives "05/03/2024".
QString Giorno(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString frmControlloEsportazione::NomeFinestra(Tipo tipo)
{
    return QString::fromLatin1(DelTipo(tipo).nome);
}

// The base class is built before m_tipo is set, so its arguments use the parameter. The window
// flags leave a title and a close button only.
frmControlloEsportazione::frmControlloEsportazione(Tipo tipo, QWidget *parent)
    : FinestraRecord({.nome = QString::fromLatin1(DelTipo(tipo).nome),
                      .didascalia = QString::fromUtf8(DelTipo(tipo).didascalia),
                      .larghezza = DelTipo(tipo).larghezza,
                      .altezza = DelTipo(tipo).altezza,
                      .numeroDati = 0,
                      .flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent),
      m_tipo(tipo)
{
    CreaFrame();
    // The filter sees the grid's key presses before the grid does, which eventFilter needs to hold
    // characters back from it.
    if (dbgElenco)
        dbgElenco->installEventFilter(this);
}

frmControlloEsportazione::~frmControlloEsportazione() = default;

// Built anew at each call, so each operation uses the company connection of that moment.
ArchivioControlloEsportazione frmControlloEsportazione::Archivio() const
{
    return ArchivioControlloEsportazione(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), m_tipo);
}

bool frmControlloEsportazione::Abilitato() const
{
    // No menu item opens these windows: they take the rights the user holds
    // on the accounting export, not every right.
    tqAmbienteFrame *ambiente = tqAmbiente::Corrente();
    // Without active accounts there are no user rights to look up, and everyone may change the
    // marks.
    if (!ambiente->AccountAttivi())
        return true;
    const QString diritti = ambiente->DirittiChiave(QStringLiteral("EsportazioneDati")).value_or(acc::DirittiComando());
    if (acc::DirittoUtente(diritti, acc::DirittoModifica))
        return true;
    // The refusal is shown here, so callers just stop without a message of their own.
    tqSistema::Messaggio(MessaggioNonAbilitato, tqSistema::vbInformation, QStringLiteral("Avviso"));
    return false;
}

// ---- Frame events ------------------------------------------------------------------

void frmControlloEsportazione::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::Elenco)
        Posiziona();
}

// Setting lCancelUnload keeps the window open: on a refused right, on No and on a failed write. It
// is left alone after a successful choice.
void frmControlloEsportazione::ElencoSeleziona(bool &lCancelUnload, QString &)
{
    if (!Abilitato()) {
        lCancelUnload = true;
        return;
    }
    ArchivioControlloEsportazione archivio = Archivio();
    // The row is read again by its id, so the question and Scegli both work on the same stored
    // data, not on what the grid shows.
    const std::optional<ArchivioControlloEsportazione::Riga> riga = archivio.Leggi(Frame()->IDRecord());
    // A row that is gone: nothing is asked or changed, and the window closes.
    if (!riga)
        return;
    // The second button, No, is the default: pressing Enter twice on a row does not move the start
    // of the export.
    if (tqSistema::Messaggio(Domanda(*riga), tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes) {
        lCancelUnload = true;
        return;
    }
    try {
        (void)archivio.Scegli(*riga);
    } catch (const std::exception &e) {
        Segnala(e);
        lCancelUnload = true;
        return;
    }
    tqSistema::Messaggio(QStringLiteral("Operazione eseguita con successo!"), tqSistema::vbInformation, windowTitle());
}

// ---- The window's own steps ----------------------------------------------------------

void frmControlloEsportazione::Posiziona()
{
    // With nothing left to export there is no id, and the list stays where it is.
    if (const std::optional<qint64> id = Archivio().PrimoDaEsportare())
        (void)Frame()->PosizionaRecord(qint32(*id));
}

void frmControlloEsportazione::Marca(bool esportato)
{
    // Id 0 is tested before the right, so a key pressed with no current row does not bring up the
    // refusal message.
    const qint32 id = Frame()->IDRecord();
    if (id != 0 && Abilitato()) {
        try {
            Archivio().Marca(id, esportato);
        } catch (const std::exception &e) {
            Segnala(e);
        }
    }
    // Runs after a refusal or a failure too, so the list shows what is stored and not what was
    // asked for.
    Frame()->RileggeDatabase();
}

QString frmControlloEsportazione::Domanda(const ArchivioControlloEsportazione::Riga &riga) const
{
    switch (m_tipo) {
    case Tipo::Rubrica:
        return QStringLiteral("Sei sicuro di voler esportare i clienti a partire da ") + CrLf + riga.codice +
               QStringLiteral(" - ") + riga.nome + QStringLiteral("?");
    case Tipo::Fatture:
        return QStringLiteral("Sei sicuro di voler esportare le fatture a partire dalla numero ") +
               QString::number(riga.numero) + QStringLiteral(" del ") + Giorno(riga.data) + QStringLiteral("?");
    case Tipo::NoteCredito:
        return QStringLiteral("Sei sicuro di voler esportare le note di credito a partire dalla numero ") +
               QString::number(riga.numero) + QStringLiteral(" del ") + Giorno(riga.data) + QStringLiteral("?");
    case Tipo::Incassi:
        // Leaves the switch for the return below it, which also gives a value on any path not
        // covered by a case.
        break;
    }
    return QStringLiteral("Sei sicuro di voler esportare gli incassi a partire dal ") + Giorno(riga.data) + CrLf +
           QStringLiteral("relativo al cliente ") + riga.codice + QStringLiteral(" - ") + riga.nome +
           QStringLiteral("?");
}

// ---- Window and control events ------------------------------------------------------

void frmControlloEsportazione::changeEvent(QEvent *evento)
{
    FinestraRecord::changeEvent(evento);
    // ActivationChange comes on losing activation as well as on gaining it; isActiveWindow keeps
    // only the second.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && Frame())
        Frame()->Intestazione(QString::fromUtf8(DelTipo(m_tipo).intestazione));
}

bool frmControlloEsportazione::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == dbgElenco && evento->type() == QEvent::KeyPress) {
        const QString testo = static_cast<QKeyEvent *>(evento)->text();
        // Enter and Esc carry control characters and the arrows no text, so they fail this test
        // and keep their usual effect. A space is printable and only reads the list again.
        if (testo.size() == 1 && testo.at(0).isPrint()) {
            // A character marks or unmarks the current row, or only reads
            // the list again; the list stays on its row (the grid's own
            // search by first letter would move it).
            tqSistema::SenzaEccezioni([this, testo] {
                // Upper case makes "s" and "S" the same command.
                const QChar c = testo.at(0).toUpper();
                if (c == QLatin1Char('S'))
                    Marca(true);
                else if (c == QLatin1Char('N'))
                    Marca(false);
                else
                    Frame()->RileggeDatabase();
            });
            // Reporting the event as handled keeps the grid from searching with the character.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

void RegistraControlliEsportazione(const RegistrazioneFinestra &registra)
{
    for (const Controllo &c : Controlli) {
        // Each factory holds its own copy of the kind, and the window it creates belongs to the
        // owner passed in.
        const Tipo tipo = c.tipo;
        registra(QString::fromLatin1(c.nome), [tipo](QWidget *proprietario) -> QWidget * {
            return new frmControlloEsportazione(tipo, proprietario);
        });
    }
}
