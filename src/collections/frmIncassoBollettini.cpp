/*
 * Turns a payment code or an invoice number into a stored collection, one after the other on a
 * card that stays open. ControlloCodice looks the code up, fills the labels and leaves the invoice
 * in m_fattura; SchedaConferma writes the collection for that invoice and empties the card. A
 * change of the code empties the note, so that the default can be proposed afresh. The length of
 * the code tells a payment code from a number and so decides the type and the note.
 * m_ultimoControllato must be cleared with the card, or the same code would not count as new.
 */
#include "collections/frmIncassoBollettini.h"

#include "collections/ArchivioIncassi.h"
#include "collections/CampiIncassi.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

namespace tg = tqGestioneTabelle;

const QString frmIncassoBollettini::Didascalia = QStringLiteral("Incasso Veloce Fatture");
const QString frmIncassoBollettini::MessaggioSuccesso = QStringLiteral("Incasso effettuato con successo!");

namespace {

constexpr int Larghezza = 7200;
constexpr int Altezza = 4800;

// These numbers index aDati and come back as nControllo in SchedaValidate. DatoCodice also indexes
// Definizioni, so the two must keep the same place for the code.
enum : quint8 { DatoCodice = 0, DatoData, DatoConto, DatoNote, DatoTipo, NumeroDati };

// Captions: 0 the code's, 1 to 3 and 4 to 6 the invoice's captions and
// values, 7 to 9 and 13 the collection's captions, 10 the customer, 11 the
// account's description.
enum : int {
    // The constructor creates the three value labels as EtcNumero + i, so 4, 5 and 6 must stay
    // consecutive and in the order of the captions above them.
    EtcNumero = 4,
    EtcData = 5,
    EtcImporto = 6,
    EtcCliente = 10,
    EtcDescrizioneConto = 11,
    EtcTipo = 13,
};

// ControlloCodice reads Definizioni[DatoCodice].etichetta by position for its messages: the code's
// entry has to remain the first one.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCodice,
     .controllo = "txtCodiceIncasso",
     .etichetta = "Numero Riferimento Fattura",
     // 18 characters at most: kept by the box's own validator (ValidatoreCodice).
     .obbligatorio = true,
     .controllaAllUscita = true},
    CampiIncassi::Data(DatoData),
    CampiIncassi::Conto(DatoConto),
    CampiIncassi::Note(DatoNote),
    CampiIncassi::Tipo(DatoTipo),
};

const QString SfondoCliente = QStringLiteral("background-color: rgb(224, 224, 224);");
const QString SfondoInesistente = QStringLiteral("background-color: rgb(255, 192, 192);");

// The code box takes digits and "-" only, typed or pasted: anything else is
// dropped from what comes in, and then what comes in is cut at the box's 18
// characters (a paste is filtered before it is cut). A code that the check
// rewrote longer (a number with its year) is only ever shortened.
class ValidatoreCodice : public QValidator
{
public:
    explicit ValidatoreCodice(QLineEdit *casella) : QValidator(casella), m_ultimo(casella->text())
    {
        // textChanged comes after the box has taken the new text, so during validate() m_ultimo
        // still holds the text before the change. The connection also works while the validator is
        // detached from the box, which is how a code rewritten by the check raises the limit.
        connect(casella, &QLineEdit::textChanged, this, [this](const QString &testo) { m_ultimo = testo; });
    }

    // Corrects the input in place and returns Acceptable whatever came in, so the box takes the
    // filtered text instead of refusing the keystroke. With "12a/3" and the cursor at 5, "123" is
    // kept, prima is 2 and the cursor moves to 3.
    State validate(QString &input, int &pos) const override
    {
        QString tenuto;
        tenuto.reserve(input.size());
        int prima = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
                tenuto.append(c);
            else if (i < pos)
                ++prima;
        }
        pos = qMax(0, pos - prima);
        // The limit is the larger of the normal length and the length already in the box. A box
        // holding 20 characters can be edited at 20 or fewer but cannot grow to 21.
        const qsizetype massimo = qMax<qsizetype>(ArchivioIncassoBollettini::LunghezzaCodice, m_ultimo.size());
        if (tenuto.size() > massimo) {
            // What was typed or pasted at the cursor loses its excess.
            const qsizetype eccesso = tenuto.size() - massimo;
            // Text just typed or pasted ends at the cursor, so the excess is cut right before it
            // and the older text on both sides stays. With a limit of 18, a character typed into a
            // full box that leaves the cursor at 6 gives eccesso 1 and da 5: the character at
            // index 5 goes and the cursor returns to 5.
            const qsizetype da = qMax<qsizetype>(0, pos - eccesso);
            tenuto.remove(da, pos - da);
            pos = int(da);
        }
        input = tenuto;
        return Acceptable;
    }

private:
    QString m_ultimo; // the box's text before this change
};

} // namespace

frmIncassoBollettini::frmIncassoBollettini(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmIncassoBollettini"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    txtCodiceIncasso = new QLineEdit(corInput0);
    // The same string stands in .controllo of the code's definition: rename both together.
    txtCodiceIncasso->setObjectName(QStringLiteral("txtCodiceIncasso"));
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Numero Fattura oppure Numero e anno (NN-AAAA)")), 0, 0, 1, 3);
    g->addWidget(txtCodiceIncasso, 1, 0, 1, 2);
    QLabel *cliente = Etichetta(corInput0, EtcCliente, QStringLiteral("Nominativo"));
    cliente->setStyleSheet(SfondoCliente);
    cliente->setAutoFillBackground(true);
    g->addWidget(cliente, 2, 0, 1, 3);

    const QString didascalie[] = {QStringLiteral("Num. fattura"), QStringLiteral("Data fattura"),
                                  QStringLiteral("Importo")};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(Etichetta(corInput0, 1 + i, didascalie[i]), 3, i);
        g->addWidget(Etichetta(corInput0, EtcNumero + i), 4, i);
    }
    etcLabel[EtcImporto]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *linea = new QFrame(corInput0);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    g->addWidget(linea, 5, 0, 1, 3);

    txtData = new QLineEdit(corInput0);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtConto = new QLineEdit(corInput0);
    txtConto->setObjectName(QStringLiteral("txtConto"));
    txtNote = new QLineEdit(corInput0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    cmbTipo = new QComboBox(corInput0);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    g->addWidget(Etichetta(corInput0, 7, QStringLiteral("Data incasso")), 6, 0);
    g->addWidget(txtData, 6, 1);
    g->addWidget(Etichetta(corInput0, 8, QStringLiteral("Conto incasso")), 7, 0);
    g->addWidget(txtConto, 7, 1);
    g->addWidget(Etichetta(corInput0, EtcDescrizioneConto), 7, 2);
    g->addWidget(Etichetta(corInput0, 9, QStringLiteral("Note")), 8, 0);
    g->addWidget(txtNote, 8, 1, 1, 2);
    g->addWidget(Etichetta(corInput0, EtcTipo, QStringLiteral("Tipo incasso")), 9, 0);
    g->addWidget(cmbTipo, 9, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(10, 1);

    // eventFilter fills these two boxes when they receive the focus: the date with today, the note
    // with its default.
    txtData->installEventFilter(this);
    txtNote->installEventFilter(this);
    connect(txtCodiceIncasso, &QLineEdit::textChanged, this,
            [this] { (void)Protetto(this, [this] { CodiceCambiato(); }); });

    // The controls and captions exist by now; the frame events below use them without checking for
    // null.
    CreaFrame();
}

frmIncassoBollettini::~frmIncassoBollettini() = default;

// Builds a new archive object at each call on the company's shared connection, so no archive is
// held between events.
ArchivioIncassoBollettini frmIncassoBollettini::Archivio() const
{
    return ArchivioIncassoBollettini(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmIncassoBollettini::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // The card stays open after each collection, for the next code.
    Frame()->ContinuaSuConferma = true;
}

void frmIncassoBollettini::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    txtCodiceIncasso->setValidator(new ValidatoreCodice(txtCodiceIncasso));
    CampiPrestazioni::DecodificaConto(aDati[DatoConto], etcLabel[EtcDescrizioneConto]);
    cmbTipo->clear();
    // The position in this list is what SchedaConferma passes as the collection's type, so the
    // texts must be the first five and keep their order.
    cmbTipo->addItems(ArchivioIncassi::TestiInput().mid(0, 5));
}

// Type and customer stay hidden until a check has told what kind of code was entered. Forgetting
// the last checked code makes the next check do the full lookup, even for the same code.
void frmIncassoBollettini::SchedaAzzera(DatiScheda &, QString &)
{
    cmbTipo->hide();
    etcLabel[EtcTipo]->hide();
    etcLabel[EtcCliente]->hide();
    cmbTipo->setCurrentIndex(0);
    m_ultimoControllato.clear();
    m_fattura.reset();
}

void frmIncassoBollettini::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Each collection is written on OK: leaving the card never asks to save.
    lModificata = false;
}

// Other fields pass with Annulla untouched. The check of the whole card repeats the code's check
// and also proposes the note.
void frmIncassoBollettini::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo == DatoCodice || nControllo == tqFrame::TuttaLaScheda)
        ControlloCodice(Annulla, nControllo == tqFrame::TuttaLaScheda);
}

// Relies on ControlloCodice having left an invoice in m_fattura, and refuses without one. If
// Incassa throws, the lines that empty the card are not reached and what was typed remains.
void frmIncassoBollettini::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    if (!m_fattura) {
        Annulla = true;
        return;
    }
    const QString codice = txtCodiceIncasso->text();
    const bool bollettino = codice.size() == ArchivioIncassoBollettini::LunghezzaCodice;
    // A payment code has its own fixed type. For a number, such as "12-2024" with 7 characters,
    // the type is the index chosen in the list, and qMax turns an index of -1 (no choice) into 0.
    const quint8 tipo =
        bollettino ? ArchivioIncassoBollettini::TipoBollettino : quint8(qMax(0, cmbTipo->currentIndex()));
    // The invoice the check found and showed, by its Id.
    Archivio().Incassa(m_fattura->id, DateItaliane::LeggiData(aDati[DatoData].Valore().toString()),
                       aDati[DatoConto].Valore().toString().trimmed(), tipo, aDati[DatoNote].Valore().toString(),
                       Orologio::Adesso(), ArchivioIncassoBollettini::MessaggioIncassata(codice));
    tqSistema::Messaggio(MessaggioSuccesso, tqSistema::vbInformation, windowTitle());
    // The date stays for the next code.
    txtCodiceIncasso->clear();
    aDati[DatoConto].Valore(QString());
    aDati[DatoNote].Valore(QString());
    etcLabel[EtcDescrizioneConto]->clear();
    AzzeraCliente();
    AzzeraValori();
    // Without this, typing the code just collected would match the last one checked and skip the
    // customer line.
    m_ultimoControllato.clear();
    m_fattura.reset();
    txtCodiceIncasso->setFocus(Qt::OtherFocusReason);
}

// ---- Control events -----------------------------------------------------------------

bool frmIncassoBollettini::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Both boxes are filled only while empty: the date is tested here, the note inside
    // NotaPredefinita. The event always goes on to the base class, so focus handling is not
    // altered.
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == txtData && txtData->text().isEmpty())
            txtData->setText(DateItaliane::FormatoData(Orologio::Adesso().date()));
        else if (oggetto == txtNote)
            (void)Protetto(this, [this] { NotaPredefinita(); });
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

void frmIncassoBollettini::closeEvent(QCloseEvent *evento)
{
    // The base class decides first whether the window may close; a refused close must not open the
    // register.
    FinestraRecord::closeEvent(evento);
    if (!evento->isAccepted())
        return;
    // The register opens again once this window has gone; not while the
    // program ends, nor without a company (it is closing, or closed).
    const auto resta = [] {
        return !MainModulo::ProgrammaTerminato() && tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda);
    };
    if (!resta())
        return;
    // The call waits for the event loop to run again, after this close has been handled. Its
    // context is qApp and the lambda captures nothing of the window, so it still works if the
    // window has been destroyed meanwhile.
    QTimer::singleShot(0, qApp, [resta] {
        // Asked a second time because the program or the company may have closed between the two
        // moments.
        if (!resta())
            return;
        // Qt does not support exceptions that leave a handler run by the event loop, so they are
        // reported here.
        try {
            tqComandi::EseguiComando(QStringLiteral("Incassi"));
        } catch (const std::exception &e) {
            Segnala(e, nullptr);
        }
    });
}

// ---- Members ---------------------------------------------------------------------

void frmIncassoBollettini::CodiceCambiato()
{
    // The note follows the code: any change of it empties the note.
    txtNote->clear();
    if (txtCodiceIncasso->text().isEmpty())
        etcLabel[EtcCliente]->hide();
}

void frmIncassoBollettini::AzzeraCliente()
{
    QLabel *cliente = etcLabel[EtcCliente];
    cliente->clear();
    cliente->setToolTip(QString());
    cliente->hide();
    // A code that was not found leaves the label in the warning colour, so the normal one is put
    // back for the next customer.
    cliente->setStyleSheet(SfondoCliente);
}

void frmIncassoBollettini::AzzeraValori()
{
    for (int n : {EtcNumero, EtcData, EtcImporto})
        etcLabel[n]->clear();
}

// Works in two steps. A code that differs from the last one checked is completed and looked up for
// the customer line; then any code that is not empty is looked up again for the amounts and for
// whether it is collected already. Annulla is only ever set to true here, so a refusal made before
// the call stands.
void frmIncassoBollettini::ControlloCodice(bool &Annulla, bool tuttaLaScheda)
{
    ArchivioIncassoBollettini archivio = Archivio();
    const QString etichetta = QString::fromUtf8(Definizioni[DatoCodice].etichetta);
    QLabel *cliente = etcLabel[EtcCliente];
    AzzeraCliente();
    QString codice = txtCodiceIncasso->text();
    // Captures codice by reference, so the message names the code after its completion ("12-2024"
    // where "12" was typed).
    const auto inesistente = [&] {
        AzzeraValori();
        tqSistema::Messaggio(ArchivioIncassoBollettini::MessaggioInesistente(etichetta, codice),
                             tqSistema::vbExclamation, windowTitle());
        m_fattura.reset();
        Annulla = true;
    };

    if (!codice.isEmpty() && codice != m_ultimoControllato) {
        cliente->show();
        // A number alone takes the year of the latest invoice, or the year before.
        if (codice.size() != ArchivioIncassoBollettini::LunghezzaCodice && !codice.contains(QLatin1Char('-'))) {
            codice = archivio.Completa(codice, archivio.AnnoRiferimento(Orologio::Adesso().date()));
            // The rewritten code may be longer than the user may type.
            const QValidator *validatore = txtCodiceIncasso->validator();
            // validate() would cut a longer code, so the validator is detached for this one
            // change. setValidator does not delete the old validator, which remains a child of the
            // box and can be put back.
            txtCodiceIncasso->setValidator(nullptr);
            txtCodiceIncasso->setText(codice);
            txtCodiceIncasso->setValidator(validatore);
        }
        // Holds the completed code, which is also the text now in the box: the next check finds
        // them equal and goes straight to the second step.
        m_ultimoControllato = codice;
        m_fattura = archivio.Cerca(codice);
        if (!m_fattura) {
            cliente->setText(QStringLiteral("**** ") + etichetta + QStringLiteral(" inesistente! ****"));
            cliente->setStyleSheet(SfondoInesistente);
            cliente->setToolTip(cliente->text());
            inesistente();
            return;
        }
        cliente->setText(m_fattura->ragioneSociale + QStringLiteral(" (") + QString::number(m_fattura->codRubrica) +
                         QLatin1Char(')'));
        cliente->setToolTip(cliente->text());
    }

    if (!codice.isEmpty()) {
        const bool bollettino = codice.size() == ArchivioIncassoBollettini::LunghezzaCodice;
        // The type is chosen by hand only for an invoice number; a payment code brings its own.
        cmbTipo->setVisible(!bollettino);
        etcLabel[EtcTipo]->setVisible(!bollettino);
        // Repeated on purpose for an unchanged code: the check of the whole card then sees the
        // invoice as it is stored now, not as it was when the box was left.
        m_fattura = archivio.Cerca(codice);
        if (!m_fattura) {
            inesistente();
            return;
        }
        etcLabel[EtcNumero]->setText(QString::number(m_fattura->numeroDocumento));
        etcLabel[EtcData]->setText(DateItaliane::FormatoData(m_fattura->dataDocumento));
        etcLabel[EtcImporto]->setText(m_fattura->importo.formatta(QStringLiteral("#,##0.00 ")));
        // An invoice already collected is refused and the box emptied, ready for another code.
        // m_fattura must go too, since SchedaConferma would otherwise still find an invoice to
        // collect.
        if (m_fattura->incassata) {
            tqSistema::Messaggio(ArchivioIncassoBollettini::MessaggioIncassata(codice), tqSistema::vbExclamation,
                                 windowTitle());
            Annulla = true;
            m_fattura.reset();
            m_ultimoControllato.clear();
            txtCodiceIncasso->clear();
            txtCodiceIncasso->setFocus(Qt::OtherFocusReason);
            return;
        }
        // For a payment code the note is complete at once. For a number it depends on the type,
        // which the user may still change, so it waits for the note's focus or the check of the
        // whole card.
        if (bollettino)
            NotaPredefinita();
    }
    if (tuttaLaScheda)
        NotaPredefinita();
}

// Never replaces a note that is there, and leaves it empty if the code is empty or unknown. It
// does its own lookup of the text in the box instead of using m_fattura, so it can run before any
// check has been made.
void frmIncassoBollettini::NotaPredefinita()
{
    const QString codice = txtCodiceIncasso->text();
    if (!txtNote->text().isEmpty() || codice.isEmpty())
        return;
    const std::optional<FatturaDaIncassare> f = Archivio().Cerca(codice);
    if (!f)
        return;
    const bool bollettino = codice.size() == ArchivioIncassoBollettini::LunghezzaCodice;
    txtNote->setText(ArchivioIncassoBollettini::NotaPredefinita(*f, bollettino, cmbTipo->currentIndex()));
}
