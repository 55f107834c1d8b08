/*
 * Ties a descriptor to one input widget and reads, writes, restricts and checks the widget's value
 * through it. ControlloAssociato connects the widget's change signals to cambiato and routes its
 * events through eventFilter. The value is not stored here: Valore reads the widget at the moment
 * of the call, so it is gone once the widget is. Settings that shape typing pass through
 * applicaImpostazioni, which rebuilds the line edit's validator, while the required flag and the
 * limits wait for ValidaDato. DatiScheda owns its descriptors; the links between descriptors are
 * weak pointers.
 */
#include "framework/cDato.h"

#include "common/Currency.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Varianti.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "framework/DirettiveCampo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

namespace {

// Upper case and blanks removed while the user types; with soloCifre any
// character but a digit is refused.
class ValidatoreDato : public QValidator
{
public:
    ValidatoreDato(bool maiuscolo, bool senzaSpazi, bool soloCifre, QObject *parent)
        : QValidator(parent), m_maiuscolo(maiuscolo), m_senzaSpazi(senzaSpazi), m_soloCifre(soloCifre)
    {
    }

    // Rewrites input in place instead of refusing it: blanks go first, then upper case, then the
    // digit test. With blanks removed and digits required, a pasted "12 34" therefore becomes
    // "1234" and passes.
    State validate(QString &input, int &pos) const override
    {
        if (m_senzaSpazi) {
            // Blanks left of the cursor are counted before they are removed, so the cursor stays
            // beside the same character: in " 12 3" with pos 4 there are two, giving "123" with
            // pos 2.
            int prima = 0;
            for (int i = 0; i < pos && i < input.size(); ++i)
                if (input.at(i).isSpace())
                    ++prima;
            QString senza;
            senza.reserve(input.size());
            for (const QChar c : std::as_const(input))
                if (!c.isSpace())
                    senza.append(c);
            input = senza;
            pos = qMax(0, pos - prima);
        }
        if (m_maiuscolo)
            input = input.toUpper();
        if (m_soloCifre && !tqGestioneStringhe::SoloCifre(input))
            return Invalid;
        return Acceptable;
    }

    void fixup(QString &input) const override
    {
        // The cursor position is a throwaway here, and so is the returned state; what counts is
        // the rewriting of input.
        int pos = int(input.size());
        validate(input, pos);
    }

private:
    bool m_maiuscolo;
    bool m_senzaSpazi;
    bool m_soloCifre;
};

// Accepts ASCII digits alone, which the tax-code sum relies on when it subtracts '0' from the
// character.
bool cifra(QChar x)
{
    return x >= QLatin1Char('0') && x <= QLatin1Char('9');
}

// A person's tax code: six letters (surname, name), the year, the month's
// letter, the day and sex, the town (a letter and three digits), the check
// letter. A digit may be replaced by its omocodia letter. Upper case only.
bool ECodiceFiscalePersona(const QString &c)
{
    static const QString omocodia = QStringLiteral("LMNPQRSTUV");
    static const QString mesi = QStringLiteral("ABCDEHLMPRST");
    // Indexed by a value from 0 to 25; the digits 0 to 9 share the first ten entries with the
    // letters A to J.
    static const int dispari[] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                  20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    if (c.size() != 16)
        return false;
    auto lettera = [](QChar x) { return x >= QLatin1Char('A') && x <= QLatin1Char('Z'); };
    for (int i = 0; i < 15; ++i) {
        const QChar x = c.at(i);
        // Zero-based positions: 6-7 year, 9-10 day and sex, 12-14 the town's digits. These take a
        // digit or a substitute letter, and the other positions up to 14 take a letter.
        const bool posizioneCifra = (i >= 6 && i <= 7) || (i >= 9 && i <= 10) || (i >= 12 && i <= 14);
        if (posizioneCifra ? !(cifra(x) || omocodia.contains(x)) : !lettera(x))
            return false;
    }
    // The loop stops at position 14, so the check letter is tested here; the month, already known
    // to be a letter, is narrowed to the twelve permitted ones.
    if (!mesi.contains(c.at(8)) || !lettera(c.at(15)))
        return false;
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar x = c.at(i);
        const int valore = cifra(x) ? x.unicode() - '0' : x.unicode() - 'A';
        // The index counts from 0, so an even i is an odd place in the code and goes through the
        // table. An 'R' is 17: at i = 0 it adds dispari[17], which is 8, and at i = 1 it adds 17
        // itself. The checks above keep valore inside the table.
        somma += i % 2 == 0 ? dispari[valore] : valore;
    }
    // The remainder picks the check letter, with 0 for A: a sum of 68 leaves 16, which is Q.
    return c.at(15).unicode() - 'A' == somma % 26;
}

// 4: a person's tax code, or the 11 digits of a company's (its VAT number).
bool ECodiceFiscale(const QString &testo)
{
    // Raised to upper case first, because the person's test knows only capital letters. The length
    // alone chooses the test: 11 characters go to the VAT check, any other length to the
    // 16-character one.
    const QString c = testo.toUpper();
    return c.size() == 11 ? DirettiveCampo::EPartitaIva(c) : ECodiceFiscalePersona(c);
}

// 7: letters and digits only, upper case.
bool ECodice(const QString &testo)
{
    // An empty text passes; ValidaDato has dealt with that case before it calls this.
    for (const QChar x : testo)
        if (!cifra(x) && !(x >= QLatin1Char('A') && x <= QLatin1Char('Z')))
            return false;
    return true;
}

// Gives the line edit on which text settings can act. A fixed combo box has none, so callers must
// expect nullptr for it as well as for other widgets.
QLineEdit *lineaDi(QWidget *w)
{
    if (auto *l = qobject_cast<QLineEdit *>(w))
        return l;
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->lineEdit();
    return nullptr;
}

// Returns nullopt for a value that cannot be read as true or false, so the caller can refuse it
// rather than take it as false. The double 2.0 is true, but the text "2" is not recognised.
std::optional<bool> booleano(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (Varianti::EIntero(v) || v.metaType().id() == QMetaType::Double)
        return v.toDouble() != 0.0;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Vero"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
        t == QLatin1String("-1"))
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Builds the number pattern: 2 gives "#,##0.00", 0 gives "#,##0", and anything above 4 is cut to
// four decimals.
QString formatoDecimali(int decimali)
{
    return decimali > 0 ? QStringLiteral("#,##0.") + QString(qMin(decimali, 4), QLatin1Char('0'))
                        : QStringLiteral("#,##0");
}

QWidget *finestraDi(QWidget *w)
{
    return w ? w->window() : nullptr;
}

} // namespace

cDato::cDato(QObject *parent) : QObject(parent) {}

cDato::~cDato()
{
    // Unbinds while the members still exist, so a widget that outlives the descriptor keeps no
    // filter or connection to it.
    ControlloAssociato(nullptr);
}

QWidget *cDato::ControlloAssociato() const
{
    return m_controllo.data();
}

void cDato::ControlloAssociato(QWidget *controllo)
{
    // The old widget is released completely before the new one is stored; otherwise its changes
    // would still mark this descriptor as modified.
    for (const auto &c : std::as_const(m_connessioni))
        disconnect(c);
    m_connessioni.clear();
    // Null when the old widget has already been destroyed, in which case there is no filter to
    // remove.
    if (m_controllo) {
        m_controllo->removeEventFilter(this);
        if (QLineEdit *l = lineaDi(m_controllo); l && l != m_controllo.data())
            l->removeEventFilter(this);
    }
    m_controllo = controllo;
    if (!controllo)
        return;
    controllo->installEventFilter(this);
    if (auto *l = qobject_cast<QLineEdit *>(controllo)) {
        m_connessioni << connect(l, &QLineEdit::textChanged, this, &cDato::cambiato);
    } else if (auto *c = qobject_cast<QComboBox *>(controllo)) {
        // In an editable combo box, choosing an item can change both index and text, so cambiato
        // may run twice for one choice.
        m_connessioni << connect(c, &QComboBox::currentIndexChanged, this, &cDato::cambiato);
        m_connessioni << connect(c, &QComboBox::editTextChanged, this, &cDato::cambiato);
        // The inner line edit gets the filter as well as the combo box, which is why unbinding
        // removes it from both.
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    } else if (auto *b = qobject_cast<QAbstractButton *>(controllo)) {
        m_connessioni << connect(b, &QAbstractButton::toggled, this, &cDato::cambiato);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(controllo)) {
        m_connessioni << connect(p, &QPlainTextEdit::textChanged, this, &cDato::cambiato);
    } else if (auto *t = qobject_cast<QTextEdit *>(controllo)) {
        m_connessioni << connect(t, &QTextEdit::textChanged, this, &cDato::cambiato);
    }
    applicaImpostazioni();
}

void cDato::cambiato()
{
    // Set before the signal, so that receivers already see the descriptor as modified. Writes made
    // through Valore arrive here too: a caller that loads data has to reset Modificato afterwards.
    m_modificato = true;
    emit ValoreCambiato();
}

QString cDato::testoControllo() const
{
    QWidget *w = m_controllo.data();
    if (auto *l = qobject_cast<QLineEdit *>(w))
        return l->text();
    // For a combo box this is the text on display, whereas Valore prefers the item's data.
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    return tqGestioneStringhe::TestoDaValore(Valore());
}

QVariant cDato::Valore() const
{
    QWidget *w = m_controllo.data();
    if (!w)
        return QVariant();
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        // Typed text that differs from the current item wins over that item's data. With an item
        // "Roma" holding 58, "Roma" gives 58 but "Rom" gives "Rom".
        if (c->isEditable() && c->currentText() != c->itemText(c->currentIndex()))
            return c->currentText();
        // No item chosen gives an empty string, not the null variant that stands for a missing
        // control.
        if (c->currentIndex() < 0)
            return QString();
        const QVariant dato = c->currentData();
        return dato.isValid() ? dato : QVariant(c->currentText());
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
        return b->isChecked();
    return testoControllo();
}

bool cDato::Valore(const QVariant &valore)
{
    QWidget *w = m_controllo.data();
    if (!w)
        return false;
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable()) {
        const auto v = booleano(valore);
        // A refused value leaves the tick as it was.
        if (!v)
            return false;
        b->setChecked(*v);
        return true;
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        const QString testo = tqGestioneStringhe::TestoDaValore(valore);
        int i = -1;
        // A null value or an empty string skips the search, so the selection is cleared even if
        // some item has a blank text.
        if (valore.isValid() && !(valore.metaType().id() == QMetaType::QString && testo.isEmpty())) {
            // Item data and value are compared as text, so their variant types need not match. The
            // first match wins, and items without data are passed over.
            for (int k = 0; k < c->count() && i < 0; ++k) {
                const QVariant d = c->itemData(k);
                if (d.isValid() && tqGestioneStringhe::TestoDaValore(d) == testo)
                    i = k;
            }
            // This match covers the whole text but ignores case.
            if (i < 0)
                i = c->findText(testo, Qt::MatchFixedString);
        }
        c->setCurrentIndex(i);
        // Must follow setCurrentIndex(-1), which empties the edit text. A fixed combo box is left
        // without an item, and the result is still true.
        if (i < 0 && c->isEditable())
            c->setEditText(testo);
        return true;
    }
    QString testo;
    if (m_tipoInput == InputDecimale && Varianti::ENumerico(valore))
        testo = Currency::daVariant(valore).formatta(formatoDecimali(m_decimali));
    else
        testo = tqGestioneStringhe::TestoDaValore(valore);
    if (auto *l = qobject_cast<QLineEdit *>(w)) {
        // Setting the same text again would move the cursor and drop the undo history.
        if (l->text() != testo)
            l->setText(testo);
        return true;
    }
    if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        // Setting the same text would still emit textChanged, and cambiato would mark the field as
        // modified.
        if (p->toPlainText() != testo)
            p->setPlainText(testo);
        return true;
    }
    if (auto *t = qobject_cast<QTextEdit *>(w)) {
        if (t->toPlainText() != testo)
            t->setPlainText(testo);
        return true;
    }
    return false;
}

// Tells whether there is something in the control now; no earlier value is compared. A checkable
// button counts as filled whether ticked or not.
bool cDato::ValoreVariato() const
{
    QWidget *w = m_controllo.data();
    if (!w)
        return false;
    if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable())
        return c->currentIndex() >= 0 && !c->currentText().trimmed().isEmpty();
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
        return true;
    return !testoControllo().trimmed().isEmpty();
}

// Returns false in every case, so that a check in ValidaDato can report and fail in one return
// statement.
bool cDato::segnalaErrore(const QString &testo)
{
    QWidget *finestra = finestraDi(m_controllo.data());
    tqSistema::Messaggio(testo, tqSistema::vbExclamation, finestra ? finestra->windowTitle() : QString());
    // The pointer is tested again after the message because the control may have been destroyed
    // meanwhile. A hidden or disabled control is not given the focus.
    if (m_controllo && m_controllo->isVisible() && m_controllo->isEnabled())
        m_controllo->setFocus(Qt::OtherFocusReason);
    m_datoValido = false;
    return false;
}

bool cDato::CodiceFiscaleValido(const QString &testo)
{
    return ECodiceFiscale(testo);
}

bool cDato::ValidaDato(bool, bool)
{
    // Starts as valid and stops at the first failed check, so at most one message appears per
    // call.
    m_datoValido = true;
    if (!m_controllo)
        return true;
    // A tick box passes even when Obbligatorio is set, since unticked is a value too.
    if (auto *b = qobject_cast<QAbstractButton *>(m_controllo.data()); b && b->isCheckable())
        return true;
    // Blanks at the ends are ignored for the check, but the control's text is not rewritten.
    const QString testo = testoControllo().trimmed();
    if (testo.isEmpty()) {
        if (m_obbligatorio)
            return segnalaErrore(m_etichetta + QStringLiteral(" obbligatorio!"));
        return true;
    }
    std::optional<Currency> numero;
    switch (m_tipoInput) {
    case InputDecimale:
        numero = Currency::daTesto(testo);
        if (!numero)
            return segnalaErrore(m_etichetta + QStringLiteral(" non valido!"));
        break;
    case InputCifre: {
        if (!tqGestioneStringhe::SoloCifre(testo))
            return segnalaErrore(m_etichetta + QStringLiteral(" non valido!"));
        // A whole number for the limits; more digits than the amounts hold
        // are above any limit.
        qsizetype zeri = 0;
        // The last digit is kept, so "000" becomes "0" and not an empty text.
        while (zeri < testo.size() - 1 && testo.at(zeri) == QLatin1Char('0'))
            ++zeri;
        // Counts digits after the leading zeros: seventeen digits ending in 12 after zeros are
        // just 12. With fifteen or more, numero stays empty; without a maximum the value passes,
        // and the minimum needs no test.
        if (testo.size() - zeri <= 14)
            numero = Currency::daUnita(testo.mid(zeri).toLongLong());
        else if (m_valoreMassimo.isValid())
            return segnalaErrore(m_etichetta + QStringLiteral(" non può essere superiore a ") +
                                 Currency::daVariant(m_valoreMassimo).formatta(QStringLiteral("#,##0")) +
                                 QStringLiteral("!"));
        break;
    }
    case InputCodiceFiscale:
        if (!ECodiceFiscale(testo))
            return segnalaErrore(m_etichetta + QStringLiteral(" non valido!"));
        break;
    case InputPartitaIva:
        if (!DirettiveCampo::EPartitaIva(testo))
            return segnalaErrore(m_etichetta + QStringLiteral(" non valido!"));
        break;
    case InputCodice:
        if (!ECodice(testo))
            return segnalaErrore(m_etichetta + QStringLiteral(" non valido!"));
        break;
    case InputData:
        if (!DateItaliane::LeggiData(testo).isValid())
            return segnalaErrore(m_etichetta + QStringLiteral(" non valido!"));
        break;
    default:
        break;
    }
    // Both limits are inclusive: with a minimum of 10, 10 passes and 9 fails. An unset limit is an
    // invalid variant and is skipped. Types other than decimal and digits leave numero empty, so
    // limits have no effect on them.
    if (numero) {
        const QString formato = m_tipoInput == InputDecimale ? formatoDecimali(m_decimali) : QStringLiteral("#,##0");
        if (m_valoreMinimo.isValid() && *numero < Currency::daVariant(m_valoreMinimo))
            return segnalaErrore(m_etichetta + QStringLiteral(" non può essere inferiore a ") +
                                 Currency::daVariant(m_valoreMinimo).formatta(formato) + QStringLiteral("!"));
        if (m_valoreMassimo.isValid() && *numero > Currency::daVariant(m_valoreMassimo))
            return segnalaErrore(m_etichetta + QStringLiteral(" non può essere superiore a ") +
                                 Currency::daVariant(m_valoreMassimo).formatta(formato) + QStringLiteral("!"));
    }
    return true;
}

void cDato::LegaElencoF4(QObject *proprietario, const QString &metodo, QWidget *codice, QWidget *descrizione,
                         QObject *extra)
{
    // Calling this without an owner or a method name removes the lookup.
    if (!proprietario || metodo.isEmpty()) {
        m_elencoF4 = nullptr;
        return;
    }
    // Held weakly: the binding does not keep the owner alive, and F4 does nothing once the owner
    // is gone.
    QPointer<QObject> p(proprietario);
    const QByteArray nome = metodo.toLatin1();
    QPointer<QObject> altro(extra);
    m_elencoF4 = [p, nome, altro](QWidget *c, QWidget *d) {
        if (!p)
            return;
        // A false result means that no method with this signature could be called, and the form
        // with the extra object is tried next. The direct connection runs the lookup before this
        // call returns.
        if (QMetaObject::invokeMethod(p.data(), nome.constData(), Qt::DirectConnection, Q_ARG(QWidget *, c),
                                      Q_ARG(QWidget *, d)))
            return;
        if (QMetaObject::invokeMethod(p.data(), nome.constData(), Qt::DirectConnection, Q_ARG(QWidget *, c),
                                      Q_ARG(QWidget *, d), Q_ARG(QObject *, altro.data())))
            return;
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Elenco di ricerca \"%1\" non disponibile.").arg(QString::fromLatin1(nome)),
                     QStringLiteral("cDato.LegaElencoF4"));
    };
    const QPointer<QWidget> cod(codice), descr(descrizione);
    // The first function is moved into a local and captured by value. The wrapper replaces it in
    // m_elencoF4, so calling through that member would make it call itself.
    auto elenco = std::move(m_elencoF4);
    // The widgets passed by ApriElencoF4 are ignored in favour of the two given at binding; one
    // destroyed since then arrives as nullptr.
    m_elencoF4 = [elenco, cod, descr](QWidget *, QWidget *) { elenco(cod.data(), descr.data()); };
}

void cDato::LegaElencoF4(std::function<void(QWidget *, QWidget *)> elenco)
{
    m_elencoF4 = std::move(elenco);
}

bool cDato::HaElencoF4() const
{
    return bool(m_elencoF4);
}

bool cDato::ApriElencoF4()
{
    if (!m_elencoF4)
        return false;
    // A lookup bound as a plain function receives the bound control as code and no description. An
    // Errore from the lookup goes on to the caller; only eventFilter turns it into a message.
    m_elencoF4(m_controllo.data(), nullptr);
    return true;
}

bool cDato::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        // Requiring no modifier leaves Alt+F4 to the system.
        if (tasto->key() == Qt::Key_F4 && m_elencoF4 && tasto->modifiers() == Qt::NoModifier) {
            // Qt does not support exceptions leaving an event handler, so the error is shown here.
            try {
                ApriElencoF4();
            } catch (const Errore &e) {
                tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical);
            }
            // Consumed, or a combo box would also open its own list on F4.
            return true;
        }
        // Multi-line editors are left out because Enter must start a new line there.
        if (m_pulsanteInvio && (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
            tasto->modifiers() == Qt::NoModifier && !qobject_cast<QPlainTextEdit *>(oggetto) &&
            !qobject_cast<QTextEdit *>(oggetto)) {
            // The event queue takes ownership of the new event. It reaches the same widget later
            // and comes through this filter again, where a Tab matches neither case and passes on.
            QCoreApplication::postEvent(oggetto, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            return true;
        }
    }
    return QObject::eventFilter(oggetto, evento);
}

void cDato::TipoInput(qint32 tipo)
{
    m_tipoInput = tipo;
    applicaImpostazioni();
}

void cDato::Maiuscolo(bool maiuscolo)
{
    m_maiuscolo = maiuscolo;
    applicaImpostazioni();
}

void cDato::SenzaSpazi(bool senzaSpazi)
{
    m_senzaSpazi = senzaSpazi;
    applicaImpostazioni();
}

void cDato::LunghezzaMassima(qint32 lunghezza)
{
    // A negative length is treated as 0, meaning no limit.
    m_lunghezzaMassima = qMax(0, lunghezza);
    applicaImpostazioni();
}

void cDato::applicaImpostazioni()
{
    // Text editors and fixed combo boxes have no line edit, so length, upper case and blank
    // removal do not act on them.
    QLineEdit *l = lineaDi(m_controllo.data());
    if (!l)
        return;
    // 32767 is QLineEdit's own default. A shorter limit also cuts text that is already in the
    // control.
    l->setMaxLength(m_lunghezzaMassima > 0 ? m_lunghezzaMassima : 32767);
    const QValidator *vecchio = l->validator();
    // Codes and tax codes are upper case whatever the user types.
    const bool maiuscolo = m_maiuscolo || m_tipoInput == InputCodice || m_tipoInput == InputCodiceFiscale;
    const bool soloCifre = m_tipoInput == InputCifre;
    if (maiuscolo || m_senzaSpazi || soloCifre)
        l->setValidator(new ValidatoreDato(maiuscolo, m_senzaSpazi, soloCifre, l));
    else
        l->setValidator(nullptr);
    // setValidator does not delete the previous validator. It goes after the replacement is in
    // place, and only if the line edit is its parent; one owned elsewhere is left alone.
    if (vecchio && vecchio->parent() == l)
        delete vecchio;
}

// Descriptors destroyed since they were linked are left out, so the list can be shorter than the
// one given.
QList<cDato *> cDato::DatiCollegati() const
{
    QList<cDato *> r;
    for (const auto &d : m_collegati)
        if (d)
            r << d.data();
    return r;
}

void cDato::DatiCollegati(const QList<cDato *> &dati)
{
    // Replaces the earlier links. They run one way: linking a descriptor here adds nothing to its
    // own list.
    m_collegati.clear();
    for (cDato *d : dati)
        m_collegati << QPointer<cDato>(d);
}

QList<cDato *> cDato::DatiRiferiti() const
{
    QList<cDato *> r;
    for (const auto &d : m_riferiti)
        if (d)
            r << d.data();
    return r;
}

void cDato::DatiRiferiti(const QList<cDato *> &dati)
{
    m_riferiti.clear();
    for (cDato *d : dati)
        m_riferiti << QPointer<cDato>(d);
}

// ---- DatiScheda --------------------------------------------------------------

void DatiScheda::Crea(int n)
{
    Rilascia();
    // A negative n gives an empty array.
    m_dati.resize(size_t(qMax(0, n)));
    for (auto &d : m_dati)
        d = std::make_unique<cDato>();
}

cDato &DatiScheda::operator[](int k)
{
    // Checked before the slot is touched, so a wrong index raises an error and does not enlarge
    // the array.
    if (k < 0 || k >= Conteggio())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     QStringLiteral("aDati"));
    auto &d = m_dati[size_t(k)];
    if (!d)
        d = std::make_unique<cDato>();
    // The reference lasts until the slot is emptied or the array is rebuilt, so callers should not
    // keep it across Svuota, Crea or Rilascia.
    return *d;
}

void DatiScheda::Svuota(int k)
{
    // Unlike the index operator, a bad index or an empty slot is ignored, so emptying twice is
    // harmless.
    if (k < 0 || k >= Conteggio() || !m_dati[size_t(k)])
        return;
    m_dati[size_t(k)]->DatiCollegati({});
    m_dati[size_t(k)]->DatiRiferiti({});
    // The slot remains and the count is unchanged. Links that other descriptors hold to this one
    // become null by themselves.
    m_dati[size_t(k)].reset();
}

void DatiScheda::Rilascia()
{
    for (int k = 0; k < Conteggio(); ++k)
        Svuota(k);
    m_dati.clear();
}
