// The customer card's rules on a real company database: each rule with a
// case that refuses and one that passes, their order, their messages, pages
// and focus; the VAT number's holders and the public-administration code
// against the register; the charge completed from a service; the name clash
// of a new attachment in the customer's folder.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "customers/ValidazioneRubrica.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_validazionerubrica {

namespace vr = ValidazioneRubrica;

namespace {

// The caption schedaValida() puts in the card, and the title a card rule's refusal must carry
// back. regole() and ipaEsistente() both compare against it.
const QString Titolo = QStringLiteral("Rubrica");
// Besides being an expected message, this text tells regole() which refusals come without a title,
// so it must match the thrown text exactly.
const QString EmailNonValida = QStringLiteral("Email non valida in assenza del carattere '@'");
// Sixteen characters, the form the natural-person rule reacts to. The rows put the same value in
// "resp=" to satisfy that rule, or its lower-case spelling to miss it.
const QString CodiceFiscale = QStringLiteral("RSSMRA80A01H501U");

// A card that every rule lets through: an Italian customer with one complete
// branch, no e-invoice routing but the default one.
vr::StatoScheda schedaValida()
{
    vr::StatoScheda s;
    s.titolo = Titolo;
    // The order is address, CAP, town, province, nation, the same as in a "sede=" entry. The rule
    // on branches needs at least one complete one, so without this line a row about another rule
    // could be refused for its branches.
    s.sedi.push_back({QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
                      QStringLiteral("RM"), QStringLiteral("IT")});
    return s;
}

// The card changed by "key=value" entries. "sede=Indirizzo|CAP|Comune|Provincia|Nazione":
// the first replaces the branches, the next add to them ("sede=" alone: none).
// "resp=<tax code>" adds a person. Flags take "1".
vr::StatoScheda scheda(const QStringList &voci)
{
    // Starting from a valid card lets a row name just what it changes, so a refusal can be traced
    // to the entries of that row.
    vr::StatoScheda s = schedaValida();
    // Remembers whether the default branch is gone. With two "sede=" entries the first clears the
    // Rome branch and adds its own, and the second is added beside it, leaving two.
    bool sediSostituite = false;
    for (const QString &voce : voci) {
        // The cut is at the first '=', so a later one stays in the value. An entry with no '='
        // gives -1, and then both key and value are the whole entry.
        const qsizetype uguale = voce.indexOf(QLatin1Char('='));
        const QString k = voce.left(uguale);
        const QString v = voce.mid(uguale + 1);
        // Anything but "1" counts as false, which is how "mailAbilitata=0" switches off a flag.
        const bool si = v == QLatin1String("1");
        if (k == QLatin1String("sede")) {
            if (!sediSostituite)
                s.sedi.clear();
            sediSostituite = true;
            // The skip comes after the clearing, so "sede=" leaves a card with no branch at all.
            // "sede=|||" is not empty and goes on to add one blank branch.
            if (v.isEmpty())
                continue;
            const QStringList p = v.split(QLatin1Char('|'));
            // value() gives an empty string past the end of the list, so a short entry is
            // accepted: "|||" splits into four empty parts and the nation, the fifth, comes out
            // empty too.
            s.sedi.push_back({p.value(0), p.value(1), p.value(2), p.value(3), p.value(4)});
        } else if (k == QLatin1String("resp")) {
            // Added as written, case included, because one row relies on a lower-case code being
            // told apart from the card's.
            s.codiciFiscaliResponsabili << v;
        } else if (k == QLatin1String("cf")) {
            s.codiceFiscale = v;
        } else if (k == QLatin1String("piva")) {
            s.partitaIva = v;
        } else if (k == QLatin1String("email")) {
            s.email = v;
        } else if (k == QLatin1String("estero")) {
            s.statoEstero = v;
        } else if (k == QLatin1String("ipa")) {
            s.ipa = v;
        } else if (k == QLatin1String("emailResp")) {
            s.emailResponsabile = v;
        } else if (k == QLatin1String("dest")) {
            s.destinatario = v;
        } else if (k == QLatin1String("pec")) {
            s.pec = v;
        } else if (k == QLatin1String("sigla")) {
            s.siglaIntento = v;
        } else if (k == QLatin1String("anno")) {
            s.annoIntento = v;
        } else if (k == QLatin1String("alq")) {
            s.aliquotaRitenuta = v;
        } else if (k == QLatin1String("pa")) {
            s.pa = si;
        } else if (k == QLatin1String("privati3")) {
            s.privati3 = si;
        } else if (k == QLatin1String("privati4")) {
            s.privati4 = si;
        } else if (k == QLatin1String("privato")) {
            s.privato = si;
        } else if (k == QLatin1String("pecAbilitata")) {
            s.pecAbilitata = si;
        } else if (k == QLatin1String("mailAbilitata")) {
            s.mailAbilitata = si;
        } else if (k == QLatin1String("emailRespAbilitata")) {
            s.emailResponsabileAbilitata = si;
        } else if (k == QLatin1String("siglaAbilitata")) {
            s.siglaIntentoAbilitata = si;
        } else {
            // A mistyped key stops the run. Ignored, it would leave the valid card unchanged, and
            // a row that expects a pass would succeed without testing anything.
            qFatal("voce sconosciuta %s", qPrintable(k));
        }
    }
    return s;
}

// What a check did: "" passed, else the refusal it threw.
struct Esito
{
    // The defaults describe a check that passed, and the passing rows expect these same values: no
    // cancel, empty text, page -1, no focus. A refusal can carry page -1 or an empty focus too, so
    // annulla is what tells the two apart.
    bool annulla = false;
    QString testo;
    int pagina = -1;
    QString fuoco;
    int stile = 0;
    QString titolo;
};

// Turns a refusal by exception into a value the cases can compare. Another type of exception is
// not caught here and leaves the function, so it is not mistaken for a refusal.
template <class Controllo> Esito esegui(Controllo &&controllo)
{
    try {
        controllo();
    } catch (const vr::RifiutoScheda &r) {
        // The values are matched to Esito's fields by position: cancel, text, page, focus, style,
        // title. Reordering the struct means reordering this list.
        return {true, r.Descrizione(), r.Pagina(), r.Fuoco(), r.Stile(), r.Titolo()};
    }
    return {};
}

} // namespace

// QtTest pairs each slot with the "_data" slot of the same name and calls it once per data row.
// initTestCase() comes first, init() before each data row, cleanupTestCase() last. The slots share
// the company in m_a, so what one row writes is visible to the next unless init() removes it.
class TestValidazioneRubrica : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void regole_data();
    void regole();
    void partitaIvaLetta_data();
    void partitaIvaLetta();
    void partitaIvaEsistente_data();
    void partitaIvaEsistente();
    void ipaEsistente_data();
    void ipaEsistente();
    void addebito_data();
    void addebito();
    void descrizioneTipoAddebito();
    void allegato_data();
    void allegato();

private:
    // Builds a fresh rules object for each call, so the state carried from one check to the next
    // is that of the company. It dereferences m_a, hence it can be called only between
    // initTestCase() and cleanupTestCase().
    vr::Regole validazione() const { return vr::Regole(m_a->connessione()); }
    // Sole owner of the test company. The connection given to the rules and to ClienteDiProva
    // comes from it, so it has to outlive both.
    std::unique_ptr<AziendaGruppi> m_a;
};

// One company for the whole run, emptied of what a case writes before each.
void TestValidazioneRubrica::initTestCase()
{
    m_a = std::make_unique<AziendaGruppi>();
}

void TestValidazioneRubrica::cleanupTestCase()
{
    // Releases the company while the test run is still going on, without waiting for the test
    // object to be destroyed.
    m_a.reset();
}

void TestValidazioneRubrica::init()
{
    // The cases insert customers, services, VAT codes and accounts under fixed codes. Without
    // this, the second row of partitaIvaEsistente() would meet the customers of the first, and the
    // list of holders would no longer be the expected one.
    for (const char *tabella : {"Rubrica", "Programmi", "SigleIva", "PianoDeiConti"})
        m_a->connessione()->Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
    // The cases require a message count of 0, so the count has to start again with each data row.
    m_a->messaggi.azzera();
}

// ---- Field and card rules ------------------------------------------------------------

void TestValidazioneRubrica::regole_data()
{
    // Entries for scheda(), each a change to the valid card. An empty list tests the valid card
    // itself.
    QTest::addColumn<QStringList>("voci");
    // The number of the field being left, or 255 for the whole card at save. The same entries can
    // give different answers for the two, as the rows on a person's e-mail show.
    QTest::addColumn<int>("nControllo");
    QTest::addColumn<QString>("messaggio"); // the one message, "" none
    QTest::addColumn<int>("stile");
    QTest::addColumn<bool>("annulla");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("fuoco");

    // In this table the rows of style 64 go with page -1 and an empty focus: those rules concern a
    // list of people or branches and do not point at a field.
    const int critico = 16, info = 64;
    // The values must be streamed in the order and with the types of the columns above, as QtTest
    // matches them by position.
    auto riga = [](const char *nome, const QStringList &voci, int n, const QString &messaggio, int stile, bool annulla,
                   int pagina, const char *fuoco) {
        QTest::newRow(nome) << voci << n << messaggio << stile << annulla << pagina << QString::fromLatin1(fuoco);
    };
    // A null string, which QString compares equal to an empty one, so it serves as "no message"
    // against the default text of Esito.
    const QString nessuno;

    // The customer's e-mail: when the field is left and at save.
    riga("e-mail vuota", {}, 5, nessuno, 0, false, -1, "");
    riga("e-mail con chiocciola", {"email=mario@rossi.it"}, 5, nessuno, 0, false, -1, "");
    riga("e-mail senza chiocciola", {"email=mario.rossi.it"}, 5, EmailNonValida, critico, true, 0, "txtMail");
    // Disabling the field does not lift the rule. The refusal stays, but it names neither page nor
    // focus, since the focus cannot go to a disabled field.
    riga("e-mail senza chiocciola, campo disabilitato", {"email=mario.rossi.it", "mailAbilitata=0"}, 5, EmailNonValida,
         critico, true, -1, "");
    // At save it ends the check: the routing rule that follows is not reached.
    riga("e-mail alla conferma", {"email=mario.rossi.it", "privati3=1"}, 255, EmailNonValida, critico, true, 0,
         "txtMail");

    // A person's e-mail: only when its field is left.
    riga("e-mail del responsabile", {"emailResp=anna"}, 33, EmailNonValida, critico, true, -1, "txtEmail");
    riga("e-mail del responsabile giusta", {"emailResp=anna@rossi.it"}, 33, nessuno, 0, false, -1, "");
    // The address that is refused under number 33 passes at save, so the whole-card check does not
    // include this rule.
    riga("e-mail del responsabile alla conferma", {"emailResp=anna"}, 255, nessuno, 0, false, -1, "");

    // The PEC: only while the PEC routing is chosen (its field enabled).
    riga("PEC senza chiocciola", {"pec=pec.rossi.it", "pecAbilitata=1", "privati4=1"}, 74, EmailNonValida, critico,
         true, 8, "txtPEC");
    riga("PEC senza chiocciola alla conferma", {"pec=pec.rossi.it", "pecAbilitata=1", "privati4=1"}, 255,
         EmailNonValida, critico, true, 8, "txtPEC");
    // The value has no '@' and still passes, because the row leaves the PEC flags as the valid
    // card has them. A text left over from another routing does not block the save.
    riga("PEC non scelta", {"pec=qualunque"}, 255, nessuno, 0, false, -1, "");
    riga("PEC giusta", {"pec=rossi@pec.it", "pecAbilitata=1", "privati4=1"}, 74, nessuno, 0, false, -1, "");

    // The e-invoice routing.
    riga("codice destinatario mancante", {"privati3=1"}, 255,
         QStringLiteral("Il campo Codice Destinatario è obbligatorio!"), critico, true, 8, "txtDestinatario");
    // Presence and length have separate messages. "ABCDE" has 5 characters out of 7, so it gets
    // past the first and is stopped by the second.
    riga("codice destinatario di cinque", {"privati3=1", "dest=ABCDE"}, 255,
         QStringLiteral("Il campo Codice Destinatario deve essere di 7 caratteri!"), critico, true, 8,
         "txtDestinatario");
    riga("codice destinatario di sette", {"privati3=1", "dest=ABCDE12"}, 255, nessuno, 0, false, -1, "");
    // An empty PEC is told as missing and not as lacking the '@', although its field is enabled:
    // the check on the '@' lets an empty value through and leaves it to the routing rule.
    riga("PEC mancante", {"privati4=1", "pecAbilitata=1"}, 255,
         QStringLiteral("Il campo PEC Destinatario è obbligatorio!"), critico, true, 8, "txtPEC");
    riga("codice IPA mancante", {"pa=1"}, 255,
         QStringLiteral("Il campo Identificativo Pubblica Amministrazione (I.P.A.) è obbligatorio!"), critico, true, 8,
         "txtIPA");
    riga("codice IPA di tre", {"pa=1", "ipa=UFA"}, 255,
         QStringLiteral("Il campo Identificativo Pubblica Amministrazione (I.P.A.) deve essere di 6 caratteri!"),
         critico, true, 8, "txtIPA");
    // This card also meets the check for an existing holder of the code. regole() adds no
    // customers, so the length alone decides here; ipaEsistente() covers the holders.
    riga("codice IPA di sei", {"pa=1", "ipa=UFABCD"}, 255, nessuno, 0, false, -1, "");
    // Without its option a field is not required.
    riga("codice destinatario senza opzione", {"dest=AB"}, 255, nessuno, 0, false, -1, "");

    // The declaration of intent.
    const QString intento = QStringLiteral("La Sigla Iva Esenzione e il Rif. Anno della Dichiarazione d'Intento "
                                           "devono essere entrambi presenti o entrambi assenti!");
    // The message is one for both cases, while the focus goes to the half that is missing: with
    // the code given it is the year, and in the next row the reverse.
    riga("intento senza anno", {"sigla=8"}, 255, intento, critico, true, 8, "txtAnnoIntento");
    riga("intento senza sigla", {"anno=2026"}, 255, intento, critico, true, 8, "txtSiglaIntento");
    // With the field disabled the page is still told and just the focus is dropped. The e-mail
    // rule differs, as it drops the page as well.
    riga("intento con campi disabilitati", {"anno=2026", "siglaAbilitata=0"}, 255, intento, critico, true, 8, "");
    riga("intento completo", {"sigla=8", "anno=2026"}, 255, nessuno, 0, false, -1, "");

    // Foreign customers, in the order W7, W8, W9: the first that applies is the only one told.
    riga("XXXXXXX con codice fiscale",
         {"privati3=1", "dest=XXXXXXX", "cf=" + CodiceFiscale, "estero=203", "sede=Rue Neuve 1|75001|PARIS||FR"}, 255,
         QStringLiteral("Se il campo Codice Destinatario è valorizzato con 'XXXXXXX' il campo Codice fiscale deve "
                        "essere vuoto!"),
         critico, true, 0, "txtCodiceFiscale");
    // The same card as above with the tax code taken out. The French branch matters: with
    // "estero=203" and Italian branches the rule on foreign customers would refuse it.
    riga("XXXXXXX senza codice fiscale",
         {"privati3=1", "dest=XXXXXXX", "estero=203", "sede=Rue Neuve 1|75001|PARIS||FR"}, 255, nessuno, 0, false, -1,
         "");
    // Three rules apply to this card: the branch is still the Italian one, and the tax code has no
    // matching person. The expected message shows that the conflict between state and tax code is
    // told before those two.
    riga("stato estero con codice fiscale", {"estero=203", "cf=" + CodiceFiscale}, 255,
         QStringLiteral("Se il campo Codice Stato Estero è valorizzato il campo Codice fiscale deve essere vuoto!"),
         critico, true, 0, "txtCodiceFiscale");

    // A natural person among the people.
    const QString persona = QStringLiteral("Per le persone fisiche è necessario inserire nella scheda Responsabili "
                                           "almeno i campi Codice Fiscale, Cognome e Nome!");
    riga("persona fisica senza responsabile", {"cf=" + CodiceFiscale}, 255, persona, info, true, -1, "");
    // Two people and no match: the first has another code, the second has the card's code in lower
    // case. The comparison is therefore sensitive to case.
    riga("persona fisica con un altro responsabile",
         {"cf=" + CodiceFiscale, "resp=VRDLGU70A01H501X", "resp=" + CodiceFiscale.toLower()}, 255, persona, info, true,
         -1, "");
    // The matching person is second in the list, so a check that looked at the first one alone
    // would fail this row.
    riga("persona fisica con sé stessa", {"cf=" + CodiceFiscale, "resp=VRDLGU70A01H501X", "resp=" + CodiceFiscale}, 255,
         nessuno, 0, false, -1, "");
    // The tax code is that of the refused rows and no person is given. The VAT number by itself
    // takes the customer out of the rule.
    riga("persona fisica con partita iva", {"cf=" + CodiceFiscale, "piva=01234567897"}, 255, nessuno, 0, false, -1, "");
    // Eleven digits in place of sixteen characters: a code of this form does not ask for a person,
    // even with no VAT number on the card.
    riga("codice fiscale di una società", {"cf=01234567897"}, 255, nessuno, 0, false, -1, "");

    // A complete branch.
    const QString sedi = QStringLiteral("Nella scheda Sedi è necessaria la presenza dei campi:\r\nIndirizzo, Cap (5 "
                                        "caratteri), Comune e Provincia (2 caratteri solo se Nazione='IT')!");
    // No branch at all gets the same answer as an incomplete one. The rows that follow each spoil
    // a single field of the Rome branch, so each refusal has one cause.
    riga("nessuna sede", {"sede="}, 255, sedi, info, true, -1, "");
    riga("CAP di quattro", {"sede=Via Roma 1|0010|ROMA|RM|IT"}, 255, sedi, info, true, -1, "");
    riga("senza comune", {"sede=Via Roma 1|00100||RM|IT"}, 255, sedi, info, true, -1, "");
    riga("senza indirizzo", {"sede=|00100|ROMA|RM|IT"}, 255, sedi, info, true, -1, "");
    riga("italiana senza provincia", {"sede=Via Roma 1|00100|ROMA||IT"}, 255, sedi, info, true, -1, "");
    // Together with the next row: an empty nation is held to the Italian rule, so the one-letter
    // province "R" is refused and "RM" passes.
    riga("senza nazione, provincia di uno", {"sede=Via Roma 1|00100|ROMA|R|"}, 255, sedi, info, true, -1, "");
    riga("senza nazione", {"sede=Via Roma 1|00100|ROMA|RM|"}, 255, nessuno, 0, false, -1, "");
    // A nation other than IT lifts the need for a province. The address, the five-character CAP
    // and the town are present here.
    riga("francese senza provincia", {"sede=Rue Neuve 1|75001|PARIS||FR"}, 255, nessuno, 0, false, -1, "");
    // One complete branch is enough, wherever it stands in the list. The first entry adds a blank
    // branch and does not spoil the card.
    riga("una completa fra altre", {"sede=|||", "sede=Via Roma 1|00100|ROMA|RM|IT"}, 255, nessuno, 0, false, -1, "");

    // A foreign customer has a foreign branch.
    const QString estero = QStringLiteral("In caso di Nominativo Estero è necessaria la contemporanea presenza dei "
                                          "campi:\r\n'Codice Stato Estero' nella scheda Dati Anagrafici\r\n'Nazione' "
                                          "nella scheda Sedi");
    // The second branch has no nation, and that does not make it foreign: both count as Italian,
    // so the card is refused.
    riga("stato estero con sedi italiane",
         {"estero=203", "sede=Via Roma 1|00100|ROMA|RM|IT", "sede=Via Po 2|10100|TORINO|TO|"}, 255, estero, info, true,
         -1, "");
    riga("stato estero con sede estera", {"estero=203", "sede=Rue Neuve 1|75001|PARIS||FR"}, 255, nessuno, 0, false, -1,
         "");
    // The rule works in one direction. A foreign state calls for a foreign branch, but a foreign
    // branch may stand without the state.
    riga("sede estera senza stato estero", {"sede=Rue Neuve 1|75001|PARIS||FR"}, 255, nessuno, 0, false, -1, "");

    // A private customer without withholding.
    const QString privato = QStringLiteral("Nella Scheda 'Opzioni Fatturazione' è stata barrata la casella Cliente "
                                           "Privato in presenza dell'aliquota ritenuta d'acconto!");
    // The conflict needs both halves; the rows below remove one at a time and pass.
    riga("privato con ritenuta", {"privato=1", "alq=20"}, 255, privato, critico, true, 8, "chkPrivato");
    riga("privato senza ritenuta", {"privato=1", "alq=0"}, 255, nessuno, 0, false, -1, "");
    // "0,00" passes like "0", so the rate is judged by its value and not by comparing the text.
    riga("privato con ritenuta zero decimale", {"privato=1", "alq=0,00"}, 255, nessuno, 0, false, -1, "");
    riga("ritenuta senza privato", {"alq=20"}, 255, nessuno, 0, false, -1, "");

    // The order: where several rules apply, only the first is told.
    riga("routing prima dell'intento", {"privati3=1", "sigla=8"}, 255,
         QStringLiteral("Il campo Codice Destinatario è obbligatorio!"), critico, true, 8, "txtDestinatario");
    // The recipient code has its 7 characters, so the routing rule is satisfied. What remains is a
    // declaration without its year and the XXXXXXX conflict with the tax code, and the first of
    // them is told.
    riga("intento prima di XXXXXXX", {"sigla=8", "privati3=1", "dest=XXXXXXX", "cf=" + CodiceFiscale}, 255, intento,
         critico, true, 8, "txtAnnoIntento");
    // The next rows chain the order two rules at a time: people before branches, branches before
    // the foreign state, foreign state before the private customer. Moving a rule changes the
    // expected message of at least one of them.
    riga("persona fisica prima delle sedi", {"cf=" + CodiceFiscale, "sede="}, 255, persona, info, true, -1, "");
    riga("sedi prima dello stato estero", {"estero=203", "sede="}, 255, sedi, info, true, -1, "");
    // The default Rome branch is complete, so the rule on branches passes, but it is not foreign.
    // That leaves the foreign rule and the withholding rule both applying.
    riga("stato estero prima del privato", {"estero=203", "privato=1", "alq=20"}, 255, estero, info, true, -1, "");

    // A field without rules: nothing, whatever the card holds.
    riga("campo senza regole", {"email=x", "privati3=1", "sede="}, 7, nessuno, 0, false, -1, "");
}

void TestValidazioneRubrica::regole()
{
    QFETCH(QStringList, voci);
    QFETCH(int, nControllo);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    QFETCH(bool, annulla);
    QFETCH(int, pagina);
    QFETCH(QString, fuoco);

    // The card is built inside the lambda from the row's entries. The column is an int while
    // Valida() takes a quint8, in which 255 is the largest value that fits.
    const Esito esito = esegui([&] { validazione().Valida(scheda(voci), quint8(nControllo)); });
    // The rules never speak: the card tells what they throw.
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(esito.testo, messaggio);
    // Style and title mean something just for a refusal. Cancel, page and focus are compared below
    // for passing rows too, where they must still hold the defaults.
    if (!messaggio.isEmpty()) {
        QCOMPARE(esito.stile, stile);
        // The e-mail check under no title; the card's rules under the window's caption.
        QCOMPARE(esito.titolo, messaggio == EmailNonValida ? QString() : Titolo);
    }
    QCOMPARE(esito.annulla, annulla);
    QCOMPARE(esito.pagina, pagina);
    QCOMPARE(esito.fuoco, fuoco);
}

// ---- The VAT number's spelling --------------------------------------------------------------

// Every spelling of a number gets the answer of its capitals: the same type
// (EU or foreign code, Italian number), the same EU verdict, the text the
// checks read and the save stores.
void TestValidazioneRubrica::partitaIvaLetta_data()
{
    QTest::addColumn<QString>("partitaIva"); // as typed
    QTest::addColumn<QString>("estero");
    QTest::addColumn<bool>("ue");
    // True for a number that opens with a country code, inside the EU or not. The Italian rows
    // expect false, with or without "IT" in front.
    QTest::addColumn<bool>("codice");
    QTest::addColumn<QString>("avviso"); // the start of the EU verdict, "" none

    const QString errata = QStringLiteral("Partita iva errata: ");
    // Makes one data row per spelling, all with the same expected answers. The spelling is part of
    // the row's name, so a failure tells which one broke, as in "francese corta: fR123".
    auto righe = [](const char *nome, const QStringList &grafie, const char *estero, bool ue, bool codice,
                    const QString &avviso) {
        for (const QString &g : grafie)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(nome), g)))
                << g << QString::fromLatin1(estero) << ue << codice << avviso;
    };
    righe("francese giusta", {"FR12345678901", "fr12345678901", "Fr12345678901", "fR12345678901"}, "", true, true, "");
    righe("francese corta", {"FR123", "fr123", "fR123"}, "", true, true,
          errata + QStringLiteral("Lunghezza errata. (Lunghezza prevista: 2 + 11) "));
    // Two letters, nine digits, a B and two digits. The B is the twelfth character, which is why
    // the row after it, with a 1 in that place, expects an error at position 12.
    righe("olandese con la lettera", {"NL123456789B01", "nl123456789b01", "Nl123456789B01"}, "", true, true, "");
    righe("olandese senza la lettera", {"NL123456789101", "nl123456789101"}, "", true, true,
          errata + QStringLiteral("Posizione 12"));
    // Letters at both ends of the nine characters after the prefix are valid here, so raising to
    // capitals has to reach the whole number and not just the country code.
    righe("spagnola con lettere", {"ESX1234567X", "esx1234567x", "EsX1234567x"}, "", true, true, "");
    righe("italiana", {"01234567897"}, "", false, false, "");
    // The prefix is read as Italian but is not removed: the text expected for "it01234567897" is
    // "IT01234567897".
    righe("IT davanti", {"IT01234567897", "it01234567897", "It01234567897"}, "", false, false, "");
    // The one row with a foreign state on the card. The number counts as a code and yet not as an
    // EU one, so it gets no EU verdict.
    righe("di uno stato estero", {"CHE123", "che123"}, "203", false, true, "");
}

void TestValidazioneRubrica::partitaIvaLetta()
{
    QFETCH(QString, partitaIva);
    QFETCH(QString, estero);
    QFETCH(bool, ue);
    QFETCH(bool, codice);
    QFETCH(QString, avviso);
    const vr::PartitaIvaLetta letta = vr::LeggiPartitaIva(partitaIva, estero);
    // The text is expected whole and in capitals even where the number is wrong, as for "fr123",
    // which becomes "FR123".
    QCOMPARE(letta.testo, partitaIva.toUpper());
    QCOMPARE(letta.ue, ue);
    QCOMPARE(letta.codice, codice);
    // The empty case needs its own test, because startsWith() is true for an empty prefix and
    // would let an unexpected verdict pass. The actual verdict is printed on failure.
    QVERIFY2(avviso.isEmpty() ? letta.avvisoUE.isEmpty() : letta.avvisoUE.startsWith(avviso),
             qPrintable(letta.avvisoUE));
    // The same answer as its capitals.
    const vr::PartitaIvaLetta maiuscole = vr::LeggiPartitaIva(partitaIva.toUpper(), estero);
    // The row gives just the start of the verdict. Comparing the full text with that of the
    // capitals covers the rest, such as a position or a length that changed with the spelling.
    QCOMPARE(letta.testo, maiuscole.testo);
    QCOMPARE(letta.avvisoUE, maiuscole.avvisoUE);
}

// ---- Against the register -----------------------------------------------------------------

void TestValidazioneRubrica::partitaIvaEsistente_data()
{
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<bool>("nuovo");
    QTest::addColumn<int>("nControllo");
    // Holds the list alone; the case adds the heading and the closing question around it.
    QTest::addColumn<QString>("titolari"); // the holders listed, "" no question

    // One holder per line as "code - name", each line closed by a line break, the last included.
    // The order is numeric: sorted as text, 12 would come before 3.
    const QString due = QStringLiteral("3 - Alfa & C.\r\n12 - Beta s.r.l.\r\n");
    const QString nessuno;
    QTest::newRow("lasciando il campo") << "01234567897" << true << 4 << due;
    QTest::newRow("alla conferma") << "01234567897" << true << 255 << due;
    // Two customers hold the number, and still nothing is asked, because the card is not that of a
    // new customer.
    QTest::newRow("cliente già registrato") << "01234567897" << false << 255 << nessuno;
    // Customer 7 holds exactly this number, so the silence comes from the value itself: eleven
    // zeros are treated as no number.
    QTest::newRow("undici zeri") << "00000000000" << true << 4 << nessuno;
    QTest::newRow("vuota") << "" << true << 4 << nessuno;
    QTest::newRow("di nessuno") << "09876543217" << true << 4 << nessuno;
    // The quote has to survive the lookup as part of the value, and the holder's name must come
    // back with its own quote intact.
    QTest::newRow("con apostrofo") << "IT'01" << true << 4 << QStringLiteral("5 - D'Angelo\r\n");
    // The number is held by others, but the question belongs to field 4 and to the save, and 5 is
    // neither.
    QTest::newRow("un altro campo") << "01234567897" << true << 5 << nessuno;
}

void TestValidazioneRubrica::partitaIvaEsistente()
{
    QFETCH(QString, partitaIva);
    QFETCH(bool, nuovo);
    QFETCH(int, nControllo);
    QFETCH(QString, titolari);

    ClienteDiProva d(m_a->connessione());
    // Codes as numbers: 3 comes before 12.
    d.clienteFatturazione(12, QStringLiteral("Beta s.r.l."), QStringLiteral("01234567897"));
    // Inserted after 12 on purpose for the comparison: the order of insertion cannot produce the
    // expected list by chance.
    d.clienteFatturazione(3, QStringLiteral("Alfa & C."), QStringLiteral("01234567897"));
    d.clienteFatturazione(5, QStringLiteral("D'Angelo"), QStringLiteral("IT'01"));
    d.clienteFatturazione(7, QStringLiteral("Zeta"), QStringLiteral("00000000000"));

    // The valid card keeps the other rules quiet, so a refusal by Valida() further down could come
    // just from the VAT number.
    vr::StatoScheda s = schedaValida();
    s.nuovoCliente = nuovo;
    s.partitaIva = partitaIva;
    // The question comes back as text, empty when there is nothing to ask. Putting it to the user
    // is left to the caller.
    const QString domanda = validazione().DomandaPartitaIva(s, quint8(nControllo));
    QCOMPARE(domanda, titolari.isEmpty() ? QString()
                                         : QStringLiteral("Partita Iva già esistente:\r\n") + titolari +
                                               QStringLiteral("\r\nVuoi continuare?"));
    // The card asks it; the rules themselves neither ask nor refuse for it.
    const Esito esito = esegui([&] { validazione().Valida(s, quint8(nControllo)); });
    // A duplicate VAT number must not turn into a refusal: the user may choose to go on, which an
    // exception here would prevent.
    QVERIFY(!esito.annulla);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestValidazioneRubrica::ipaEsistente_data()
{
    QTest::addColumn<QString>("ipa");
    QTest::addColumn<QString>("riferimento");
    QTest::addColumn<bool>("pa");
    QTest::addColumn<bool>("stessoCliente"); // the card holds the customer of code 20
    QTest::addColumn<QString>("titolare");   // the holder told, "" passes

    // The holder is found by code and office reference together. The next row keeps the code,
    // changes the reference and passes, since one administration may have several offices.
    QTest::newRow("stesso codice e riferimento") << "UFABCD"
                                                 << "Uff. tecnico" << true << false << "20 - Comune di Roma";
    QTest::newRow("altro riferimento") << "UFABCD"
                                       << "Uff. tributi" << true << false << "";
    // A customer is not a duplicate of itself. Without this exclusion a stored administration
    // could not be saved again.
    QTest::newRow("il cliente stesso") << "UFABCD"
                                       << "Uff. tecnico" << true << true << "";
    // The code and reference are those of customer 20, but without the option the register is not
    // consulted for them.
    QTest::newRow("senza opzione PA") << "UFABCD"
                                      << "Uff. tecnico" << false << false << "";
    // Quotes on both sides of the lookup: one in the reference searched for, one in the name that
    // goes into the message.
    QTest::newRow("apostrofi") << "UFAOST"
                               << "Rif. d'ufficio" << true << false << "21 - Comune d'Aosta";
}

void TestValidazioneRubrica::ipaEsistente()
{
    QFETCH(QString, ipa);
    QFETCH(QString, riferimento);
    QFETCH(bool, pa);
    QFETCH(bool, stessoCliente);
    QFETCH(QString, titolare);

    ClienteDiProva d(m_a->connessione());
    // Keeps the returned record id, which is what the card holds in idRecord; the 20 passed in is
    // the customer's code, shown in the message.
    const qint32 roma = d.clienteFatturazione(20, QStringLiteral("Comune di Roma"), QString(), QStringLiteral("UFABCD"),
                                              QStringLiteral("Uff. tecnico"));
    d.clienteFatturazione(21, QStringLiteral("Comune d'Aosta"), QString(), QStringLiteral("UFAOST"),
                          QStringLiteral("Rif. d'ufficio"));

    vr::StatoScheda s = schedaValida();
    s.pa = pa;
    s.ipa = ipa;
    s.riferimentoAmministrazione = riferimento;
    // With 0 the card matches no stored customer, so nobody is left out of the search and the
    // first row finds its holder.
    s.idRecord = stessoCliente ? roma : 0;
    const Esito esito = esegui([&] { validazione().Valida(s, vr::TuttaLaScheda); });
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    // A passing row has nothing more to compare, as the checks below describe the refusal.
    if (titolare.isEmpty()) {
        QVERIFY(!esito.annulla);
        return;
    }
    // A single holder, with no line break after it, unlike the lines of the VAT question.
    QCOMPARE(esito.testo,
             QStringLiteral("Identificativo Pubblica Amministrazione (I.P.A.) già esistente:\r\n") + titolare);
    QCOMPARE(esito.stile, 16);
    QCOMPARE(esito.titolo, Titolo);
    QCOMPARE(esito.pagina, 8);
    QCOMPARE(esito.fuoco, QStringLiteral("txtIPA"));
}

// ---- The charge's inner card --------------------------------------------------------------

void TestValidazioneRubrica::addebito_data()
{
    // The row as the inner card opened it, the description left, the card's exemption code.
    QTest::addColumn<bool>("nuovaRiga");
    // Three parts that must stay in this order, since the case reads them by position. "||" is a
    // row with none of them set.
    QTest::addColumn<QString>("rigaPrima"); // "service|VAT|account"
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("intento");
    // What comes out.
    QTest::addColumn<QString>("testo");     // the service's text, "" the text stays
    // Written as the user would, with a decimal comma. They are compared as amounts and not as
    // text.
    QTest::addColumn<QString>("importi");   // "quantity|unit price|amount", "" none written
    QTest::addColumn<QString>("rigaDopo");  // "service|VAT|account|kind|quantity asked"
    QTest::addColumn<QString>("etichette"); // "VAT label|account label"

    QTest::newRow("codice di una prestazione") << true << "||"
                                               << "ASS"
                                               << ""
                                               << "Assistenza annuale"
                                               << "0|0|120"
                                               << "ASS|22|R01|0|0"
                                               << "22 - Iva 22%|R01 - Ricavi assistenza";
    // A service charged by quantity puts its price, 50, in the unit price and leaves quantity and
    // amount at 0. The closing 1 says that the quantity is still to be asked.
    QTest::newRow("prestazione a quantità") << true << "||"
                                            << "ORE"
                                            << ""
                                            << "Ore di consulenza"
                                            << "0|50|0"
                                            << "ORE|22|R01|0|1"
                                            << "22 - Iva 22%|R01 - Ricavi assistenza";
    // A charge of kind 1. The service is stored at 10,50 and the row expects 10,5, which is the
    // same amount once both are read.
    QTest::newRow("rimborso") << true << "||"
                              << "SPE"
                              << ""
                              << "Rimborso spese"
                              << "0|0|10,5"
                              << "SPE|4|R02|1|0"
                              << "4 - Iva 4%|R02 - Rimborsi";
    // The card's exemption code takes the place of the service's 22, and its label gains the
    // "(intento)" mark. Account and amounts remain those of the service.
    QTest::newRow("prestazione con intento") << true << "||"
                                             << "ASS"
                                             << "8"
                                             << "Assistenza annuale"
                                             << "0|0|120"
                                             << "ASS|8|R01|0|0"
                                             << "8 - Non imponibile art. 8 (intento)|R01 - Ricavi assistenza";
    // Naming a service overwrites the row even when it is being modified: nothing of SPE, its VAT
    // code or its account is left.
    QTest::newRow("riga modificata con una prestazione") << false << "SPE|4|R02"
                                                         << "ASS"
                                                         << ""
                                                         << "Assistenza annuale"
                                                         << "0|0|120"
                                                         << "ASS|22|R01|0|0"
                                                         << "22 - Iva 22%|R01 - Ricavi assistenza";
    // Free text: a new row takes the VAT code and the account of its service (none: the default code).
    QTest::newRow("testo libero, riga nuova") << true << "||"
                                              << "Consulenza straordinaria"
                                              << ""
                                              << ""
                                              << ""
                                              << "|22||0|0"
                                              << "22 - Iva 22%| - ";
    // The row arrives with 22 and R09, and both give way to the 4 and R02 of its service SPE. The
    // kind stays 0 although SPE is of kind 1: free text does not bring it over.
    QTest::newRow("testo libero, riga nuova di una prestazione") << true << "SPE|22|R09"
                                                                 << "Spese di trasferta"
                                                                 << ""
                                                                 << ""
                                                                 << ""
                                                                 << "SPE|4|R02|0|0"
                                                                 << "4 - Iva 4%|R02 - Rimborsi";
    // A modified row keeps the VAT code and account chosen earlier, even where they differ from
    // the service's. R09 is not among the accounts set up by the case, so its label has a code and
    // no name.
    QTest::newRow("testo libero, riga modificata") << false << "SPE|22|R09"
                                                   << "Spese di trasferta"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "SPE|22|R09|0|0"
                                                   << "22 - Iva 22%|R09 - ";
    // The exemption code prevails over a VAT code kept from before, also on a modified row. The
    // account is not touched by it.
    QTest::newRow("testo libero, riga modificata con intento") << false << "SPE|22|R09"
                                                               << "Spese di trasferta"
                                                               << "8"
                                                               << ""
                                                               << ""
                                                               << "SPE|8|R09|0|0"
                                                               << "8 - Non imponibile art. 8 (intento)|R09 - ";
    // Apostrophes: plain text, and dropped from a service code.
    QTest::newRow("testo con apostrofo") << true << "||"
                                         << "L'assistenza del sabato"
                                         << ""
                                         << ""
                                         << ""
                                         << "|22||0|0"
                                         << "22 - Iva 22%| - ";
    // Once the quote is dropped, "A'SS" becomes "ASS" and finds the service, so the result is the
    // same as for the plain code.
    QTest::newRow("codice con apostrofo") << true << "||"
                                          << "A'SS"
                                          << ""
                                          << "Assistenza annuale"
                                          << "0|0|120"
                                          << "ASS|22|R01|0|0"
                                          << "22 - Iva 22%|R01 - Ricavi assistenza";
}

void TestValidazioneRubrica::addebito()
{
    QFETCH(bool, nuovaRiga);
    QFETCH(QString, rigaPrima);
    QFETCH(QString, descrizione);
    QFETCH(QString, intento);
    QFETCH(QString, testo);
    QFETCH(QString, importi);
    QFETCH(QString, rigaDopo);
    QFETCH(QString, etichette);

    ClienteDiProva d(m_a->connessione());
    // The descriptions given here are what the labels must show after the code, as in "22 - Iva
    // 22%".
    d.siglaIva(QStringLiteral("22"), Currency::daUnita(22), QStringLiteral("Iva 22%"));
    d.siglaIva(QStringLiteral("4"), Currency::daUnita(4), QStringLiteral("Iva 4%"));
    d.siglaIva(QStringLiteral("8"), Currency(), QStringLiteral("Non imponibile art. 8"));
    d.conto(QStringLiteral("R01"), QStringLiteral("Ricavi assistenza"));
    d.conto(QStringLiteral("R02"), QStringLiteral("Rimborsi"));
    // Price, whether the quantity is asked, kind, VAT code and account: the rows above expect
    // these values back from the service.
    d.prestazioneAddebito(QStringLiteral("ASS"), QStringLiteral("Assistenza annuale"), ClienteDiProva::euro("120"),
                          false, 0, QStringLiteral("22"), QStringLiteral("R01"));
    d.prestazioneAddebito(QStringLiteral("ORE"), QStringLiteral("Ore di consulenza"), ClienteDiProva::euro("50"), true,
                          0, QStringLiteral("22"), QStringLiteral("R01"));
    d.prestazioneAddebito(QStringLiteral("SPE"), QStringLiteral("Rimborso spese"), ClienteDiProva::euro("10,50"), false,
                          1, QStringLiteral("4"), QStringLiteral("R02"));

    // The kind and the request for a quantity are not set from the row, so they start from the
    // structure's own defaults.
    vr::RigaAddebito riga;
    riga.nuovaRiga = nuovaRiga;
    const QStringList prima = rigaPrima.split(QLatin1Char('|'));
    riga.siglaPrestazione = prima.value(0);
    riga.siglaIva = prima.value(1);
    riga.contoRicavo = prima.value(2);
    const vr::CompletamentoAddebito c = validazione().CompletaAddebito(riga, descrizione, intento);

    // The row needs no column of its own for this: a service was recognised exactly when a text is
    // expected from it.
    QCOMPARE(c.daPrestazione, !testo.isEmpty());
    QCOMPARE(c.descrizione, testo);
    // Free text writes no amounts, so in that case just the label of the kind is checked, and it
    // must be empty.
    if (!importi.isEmpty()) {
        const QStringList atteso = importi.split(QLatin1Char('|'));
        QCOMPARE(c.quantita, *Currency::daTesto(atteso.at(0)));
        QCOMPARE(c.importoUnitario, *Currency::daTesto(atteso.at(1)));
        QCOMPARE(c.importo, *Currency::daTesto(atteso.at(2)));
        // The label is tied to the kind returned in the row. The wording itself is checked in
        // descrizioneTipoAddebito(), so it is not repeated here.
        QCOMPARE(c.etichettaTipoAddebito, vr::DescrizioneTipoAddebito(c.riga.tipoAddebito));
    } else {
        QCOMPARE(c.etichettaTipoAddebito, QString());
    }
    // Joining the fields gives one comparison, and a failure shows the whole row at once. The flag
    // is turned into an int so that it reads 0 or 1.
    const QString letta =
        QStringList{c.riga.siglaPrestazione, c.riga.siglaIva, c.riga.contoRicavo, QString::number(c.riga.tipoAddebito),
                    QString::number(int(c.riga.richiestaQuantita))}
            .join(QLatin1Char('|'));
    QCOMPARE(letta, rigaDopo);
    QCOMPARE(c.etichettaIva + QLatin1Char('|') + c.etichettaConto, etichette);
    // Never refuses, never asks.
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestValidazioneRubrica::descrizioneTipoAddebito()
{
    QCOMPARE(vr::DescrizioneTipoAddebito(0),
             QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)"));
    QCOMPARE(vr::DescrizioneTipoAddebito(1), QStringLiteral("Altro addebito (Rimborsi, etc.)"));
    // A kind outside the two known ones gives an empty description and not an error.
    QCOMPARE(vr::DescrizioneTipoAddebito(2), QString());
}

// ---- The attachments' inner card ----------------------------------------------------------

void TestValidazioneRubrica::allegato_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<bool>("nuovaRiga");
    // An empty value means the folder must be left as it was. Refused rows name a folder as well,
    // because it is set whether or not the name clashes.
    QTest::addColumn<QString>("cartella"); // the record's attachments folder afterwards, under Allegati/
    QTest::addColumn<bool>("annulla");

    // The code is padded with zeros to five digits, so 7 leads to the folder 00007, where
    // Contratto.PDF exists.
    QTest::newRow("stesso nome") << "7"
                                 << "Contratto"
                                 << ".PDF" << true << "00007/" << true;
    // The name on disk is Contratto.PDF. Letter case does not make a different file, in the name
    // or in the extension.
    QTest::newRow("altre maiuscole") << "7"
                                     << "contratto"
                                     << ".pdf" << true << "00007/" << true;
    QTest::newRow("altra estensione") << "7"
                                      << "Contratto"
                                      << ".txt" << true << "00007/" << false;
    QTest::newRow("altro nome") << "7"
                                << "Contratto2"
                                << ".PDF" << true << "00007/" << false;
    // The folder 00017 holds a file "Contratto" without extension and a directory called
    // "Contratto.PDF". Neither is a file of the requested name, so the attachment is accepted.
    QTest::newRow("altro cliente") << "17"
                                   << "Contratto"
                                   << ".PDF" << true << "00017/" << false;
    // The stored file is "L'offerta.docx": the quote is compared as an ordinary character and the
    // case is ignored.
    QTest::newRow("con apostrofo") << "7"
                                   << "l'OFFERTA"
                                   << ".DOCX" << true << "00007/" << true;
    // Five digits are a minimum width: a code of six is used whole and not cut.
    QTest::newRow("codice lungo") << "123456"
                                  << "nota"
                                  << ".TXT" << true << "123456/" << true;
    // Modifying a row keeps its name: nothing is looked at.
    QTest::newRow("riga modificata") << "7"
                                     << "Contratto"
                                     << ".PDF" << false << "" << false;
}

void TestValidazioneRubrica::allegato()
{
    QFETCH(QString, codice);
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QFETCH(bool, nuovaRiga);
    QFETCH(QString, cartella);
    QFETCH(bool, annulla);

    // A new directory for each data row, removed with its contents when the function returns, also
    // after a failed check.
    QTemporaryDir dir;
    const QString allegati = dir.path() + QStringLiteral("/Allegati/");
    for (const char *f : {"00007/Contratto.PDF", "00007/L'offerta.docx", "123456/Nota.txt", "00017/Contratto"}) {
        const QString percorso = allegati + QString::fromLatin1(f);
        // Opening a file for writing does not create its folders, so they have to exist first.
        // Repeating the call for 00007 does no harm.
        QDir().mkpath(QFileInfo(percorso).path());
        QFile file(percorso);
        // The files stay empty, as the check concerns their names. Each is closed when its QFile
        // goes out of scope at the end of the turn.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder named like the file is no file.
    QDir().mkpath(allegati + QStringLiteral("00017/Contratto.PDF"));
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegati, allegati);
    // A marker that is not a real folder. Finding it unchanged afterwards proves that the check
    // did not set the path, as expected for a modified row.
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegatiRecord, QStringLiteral("prima"));

    const Esito esito = esegui([&] { validazione().VerificaNomeAllegato(codice, nome, estensione, nuovaRiga); });
    // allegati already ends with a slash and so do the folders in the table, so the two are joined
    // as they are.
    QCOMPARE(tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegatiRecord),
             cartella.isEmpty() ? QStringLiteral("prima") : allegati + cartella);
    QCOMPARE(esito.annulla, annulla);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    if (!annulla)
        return;
    // The inner card has its own title, not the caption of the customer card, and no page to turn
    // to: the focus goes straight to the file name.
    QCOMPARE(esito.testo, QStringLiteral("File già esistente. Specificare un altro nome file."));
    QCOMPARE(esito.stile, 16);
    QCOMPARE(esito.titolo, QStringLiteral("Avvertenza"));
    QCOMPARE(esito.pagina, -1);
    QCOMPARE(esito.fuoco, QStringLiteral("txtNomeFile"));
}

PROVA_MAIN(TestValidazioneRubrica)
} // namespace tst_validazionerubrica

#include "tst_validazionerubrica.moc"
