/*
 * Holds the rules and texts of the e-invoice register that need no window: document type choices,
 * folder paths, checks of an XML file against its register row, and the copy written for viewing.
 * Document types are handled as positions in one list, which several functions return or test. The
 * file check pulls single values out of the XML by text search, compares them with the expected
 * ones and joins the differences into one message. The viewing copy is encoded as its XML
 * declaration says before it is written.
 */
#include "sdi/TestiRegistroFE.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/tqVersioni.h"
#include "sdi/FileCartelleFE.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

namespace tg = tqGestioneTabelle;

namespace RegistroFE {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

// The order is part of the contract: the functions below use positions counted from 0, such as 3
// for TD04 and 19 for TD28. A new entry can only go at the end without changing them. TD01 appears
// twice, at 0 and 7, so the code alone does not identify an entry.
QStringList VociTipoDocumento()
{
    return {
        QStringLiteral("TD01 - Fattura"),
        QStringLiteral("TD02 - Acconto / Anticipo su Fattura"),
        QStringLiteral("TD03 - Acconto / Anticipo su Parcella"),
        QStringLiteral("TD04 - Nota di credito"),
        QStringLiteral("TD05 - Nota di debito"),
        QStringLiteral("TD06 - Parcella"),
        QStringLiteral("TD20 - Autofattura per regolarizzazione e integrazione delle fatture"),
        QStringLiteral("TD01 - Autofattura per acquisto prodotti agricoli"),
        QStringLiteral("TD16 - Integrazione fattura reverse charge interno"),
        QStringLiteral("TD17 - Integrazione / Autofattura per acquisto servizi dall’estero"),
        QStringLiteral("TD18 - Integrazione per acquisto di beni intracomunitari"),
        QStringLiteral("TD19 - Integrazione / Autofattura per acquisto di beni ex art.17 c.2 DPR 633/72"),
        QStringLiteral("TD21 - Autofattura per splafonamento"),
        QStringLiteral("TD22 - Estrazione beni da Deposito IVA"),
        QStringLiteral("TD23 - Estrazione beni da Deposito IVA con versamento dell’IVA"),
        QStringLiteral("TD24 - Fattura differita di cui all’art.21, comma 4, lett. a)"),
        QStringLiteral("TD25 - Fattura differita di cui all’art.21, comma 4, terzo periodo lett. b)"),
        QStringLiteral("TD26 - Cessione di beni ammortizzabili e per passaggi interni"),
        QStringLiteral("TD27 - Fattura per autoconsumo o per cessioni gratuite senza rivalsa"),
        QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea)"),
    };
}

bool TipoIntegrazione(int nIndice)
{
    // Position 6 is TD20, 8 to 11 are TD16 to TD19 and 19 is TD28. Position 7, the farm purchase
    // self-invoice, is not included.
    return nIndice == 6 || (nIndice >= 8 && nIndice <= 11) || nIndice == 19;
}

int TipoDocumentoIniziale(const Currency &nRitenutaAcconto, int nSegno)
{
    // The sign is decided first: a zero or negative one gives the credit note (3) whatever the
    // withholding. Otherwise no withholding gives TD01 (0) and any other amount TD06 (5).
    if (nSegno <= 0)
        return 3;
    return nRitenutaAcconto.isZero() ? 0 : 5;
}

int TipoDocumentoDaSezionale(int nSezionale, int nAttuale)
{
    // Sections 6 to 10 and 11 to 15 are two parallel series for the same five types: 6 and 11 both
    // give position 8, TD16. Every position set here satisfies TipoIntegrazione; other sections
    // keep the current choice.
    switch (nSezionale) {
    case 6:
    case 11:
        return 8;
    case 7:
    case 12:
        return 9;
    case 8:
    case 13:
        return 10;
    case 9:
    case 14:
        return 11;
    case 10:
    case 15:
        return 6;
    case 16:
    case 17:
        return 19;
    default:
        return nAttuale;
    }
}

QString CartellaAllegatiCliente(const QString &cCodRubrica)
{
    // Pads to five characters, "42" becoming "00042". The length test keeps the number of zeros
    // from going negative, and longer codes pass unchanged.
    return cCodRubrica.size() >= 5 ? cCodRubrica : QString(5 - cCodRubrica.size(), QLatin1Char('0')) + cCodRubrica;
}

QString CartellaFatturePA(bool lCrea)
{
    QString c = tg::Percorso(tg::PercorsoFatturePA);
    // A path already set is returned with its final slash and nothing is created, whatever lCrea
    // says.
    if (!c.isEmpty())
        return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
    c = tg::Percorso(tg::PercorsoAzienda);
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    c += QStringLiteral("FatturePA/");
    if (lCrea)
        QDir().mkpath(c);
    // Storing the derived path makes later calls return through the first branch. The folder is
    // therefore created only by a call that gets this far with lCrea true.
    tg::Percorso(tg::PercorsoFatturePA, c);
    return c;
}

QString PercorsoAllegatiCliente(const QString &cCodRubrica)
{
    // Unlike CartellaFatturePA, this neither creates the folder nor stores the fallback. A folder
    // "/dati/Allegati" and code "42" give "/dati/Allegati/00042/".
    QString cartella = tg::Percorso(tg::PercorsoAllegati);
    if (cartella.isEmpty())
        cartella = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    else if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella + CartellaAllegatiCliente(cCodRubrica) + QLatin1Char('/');
}

namespace {

QString SenzaBlanchiFinali(QString testo)
{
    // Only plain spaces at the end are cut; leading spaces, tabs and line breaks stay.
    qsizetype fine = testo.size();
    while (fine > 0 && testo.at(fine - 1) == QLatin1Char(' '))
        --fine;
    testo.truncate(fine);
    return testo;
}

} // namespace

QString NumeroConCoda(const QString &cNumero, const QString &cCoda)
{
    // Trimming follows the joining, so "15" with a blank tail gives "15", while "15 " with "/A"
    // keeps its inner space.
    return SenzaBlanchiFinali(cNumero + cCoda);
}

QString TestoAnomalia(const QString &cVoce, const QString &cAtteso, const QString &cTrovato)
{
    // A match gives an empty text, which lets the caller join all checks and test the sum for
    // emptiness. The comparison is exact, including case.
    if (cTrovato == cAtteso)
        return QString();
    return QStringLiteral("- ") + cVoce + QStringLiteral(": ") + cTrovato + QStringLiteral(" ( valore atteso: ") +
           cAtteso + QStringLiteral(" ); ") + CrLf;
}

namespace {

// Narrows [inizio, fine) of the lower-case text to the stretch from the first
// plain opening tag of cNome to the end of its last closing tag, when both
// are there.
void Restringi(const QString &minuscolo, const QString &cNome, qsizetype &inizio, qsizetype &fine)
{
    if (cNome.isEmpty())
        return;
    const QString nome = cNome.toLower();
    const QString apre = QLatin1Char('<') + nome + QLatin1Char('>');
    const QString chiude = QStringLiteral("</") + nome + QLatin1Char('>');
    const QStringView parte = QStringView(minuscolo).mid(inizio, fine - inizio);
    const qsizetype a = parte.indexOf(apre);
    const qsizetype c = parte.lastIndexOf(chiude);
    // When either tag is absent the range stays as it was, so the caller goes on searching the
    // wider text. An opening tag with attributes or a prefix does not match.
    if (a < 0 || c < 0)
        return;
    // Both offsets count from the old start, so the end must be computed before inizio changes.
    const qsizetype nuovoInizio = inizio + a;
    fine = inizio + c + chiude.size();
    inizio = nuovoInizio;
}

} // namespace

QString ValoreTagXml(const QString &cXml, const QString &cTag, const QString &cPadre, const QString &cBlocco)
{
    // Tags are matched regardless of case in this copy, but the value is cut from cXml at the same
    // positions, which relies on both texts having the same length. The block narrows the search
    // first, then the parent inside it.
    const QString minuscolo = cXml.toLower();
    qsizetype inizio = 0;
    qsizetype fine = minuscolo.size();
    Restringi(minuscolo, cBlocco, inizio, fine);
    Restringi(minuscolo, cPadre, inizio, fine);
    const QString chiude = QStringLiteral("</") + cTag.toLower() + QLatin1Char('>');
    const qsizetype p = QStringView(minuscolo).mid(inizio, fine - inizio).indexOf(chiude);
    if (p < 0)
        return QString();
    const qsizetype assoluto = inizio + p;
    // The value begins after the nearest ">" before the first closing tag, so attributes on the
    // opening tag do not matter. In "<Numero>15</Numero>" that ">" is at 7 and the closing tag at
    // 10, giving the two characters from 8. Entities are returned undecoded.
    const qsizetype gt = QStringView(minuscolo).left(assoluto).lastIndexOf(QLatin1Char('>'));
    if (gt < 0 || gt < inizio)
        return QString();
    return cXml.mid(gt + 1, assoluto - gt - 1);
}

EsitoConfronto ConfrontaFile(const ConfrontoFile &c)
{
    EsitoConfronto e;
    QString origine;
    if (!c.lFatturaOriginaria)
        origine = QStringLiteral("Attenzione! ") + CrLf + QStringLiteral("E' stata riscontrata la seguente anomalia:") +
                  CrLf + QStringLiteral("La fattura originaria nr. ") + c.cNumero + QStringLiteral(" del ") +
                  c.cDataFattura + QStringLiteral(" non esiste!") + CrLf +
                  QStringLiteral("L'anomalia, comunque, non comporta perdita di dati sulla Fattura Elettronica.") +
                  CrLf;
    QString file;
    // An empty name counts as a missing file even when lFileEsiste is set.
    if (c.lFileEsiste && !c.cNomeFile.isEmpty()) {
        const QString &x = c.cTestoXml;
        // Country and code are sought inside DatiTrasmissione because an e-invoice repeats those
        // tags for the parties. The checks are independent, so one message can list several
        // differences.
        const QString anomalie =
            TestoAnomalia(QStringLiteral("ID Paese"), c.cTxIdPaese,
                          ValoreTagXml(x, QStringLiteral("IdPaese"), QStringLiteral("DatiTrasmissione"), QString())) +
            TestoAnomalia(QStringLiteral("Id Codice"), c.cTxCodice,
                          ValoreTagXml(x, QStringLiteral("IdCodice"), QStringLiteral("DatiTrasmissione"), QString())) +
            // Files written before the number lost its trailing blank still agree.
            TestoAnomalia(QStringLiteral("Numero Fattura"), SenzaBlanchiFinali(c.cNumero),
                          SenzaBlanchiFinali(
                              ValoreTagXml(x, QStringLiteral("Numero"), QStringLiteral("DatiGenerali"), QString()))) +
            TestoAnomalia(QStringLiteral("Codice Destinatario"), c.cCodiceDestinatario,
                          ValoreTagXml(x, QStringLiteral("CodiceDestinatario"), QString(), QString())) +
            TestoAnomalia(QStringLiteral("Progressivo Invio"), c.cProgressivoInvio,
                          ValoreTagXml(x, QStringLiteral("ProgressivoInvio"), QString(), QString()));
        if (!anomalie.isEmpty())
            file = QStringLiteral("Attenzione! Il file XML NON risulta essere il file generato con questo invio!") +
                   CrLf + anomalie;
        // Signature hints are added whether or not differences were found. lPacchettoPronto
        // becomes true only for a signed file not yet zipped; for a zipped one nothing is added.
        if (c.lNuovaPA) {
            if (!c.lFirmatoEsiste) {
                file += QStringLiteral("Attenzione! ") + CrLf + QStringLiteral("Il file '") + c.cNomeFile +
                        QStringLiteral("' deve essere firmato e inserito nella cartella ") + CrLf + c.cCartella;
            } else if (!c.lZippato) {
                e.lPacchettoPronto = true;
                file += QStringLiteral("File firmato pronto per essere inviato!");
            }
        }
    } else {
        file = QStringLiteral("Attenzione! ") + CrLf + QStringLiteral("Il file '") + c.cNomeFile +
               QStringLiteral("' non esiste nella cartella ") + CrLf + c.cCartella;
    }
    e.cTesto = origine + file;
    return e;
}

bool FileDaRigenerare(const ConfrontoFile &c, const QString &cNomeFileZip, qint32 nIDFatturaEmessa, int nNotifiche)
{
    // All conditions must hold: a package name, the zipped flag or a single notification is enough
    // to refuse, as is a missing source invoice or an id of zero or less.
    return !c.lFileEsiste && NomeNellaCartella(c.cNomeFile) && c.lFatturaOriginaria && nIDFatturaEmessa > 0 &&
           cNomeFileZip.isEmpty() && !c.lZippato && nNotifiche == 0;
}

bool NomeNellaCartella(const QString &cNome)
{
    return FileCartelleFE::NomeSemplice(cNome);
}

QString ChiaveImpostazioni()
{
    return Impostazioni::ChiaveProgramma + QStringLiteral("\\FatturaElettronica");
}

QString ScriviCopiaStampa(const QString &cTestoXml, const QByteArray &cCoda)
{
    const QString cCopia = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    // The name is fixed, so each call replaces the previous copy. Removing it first means a failed
    // write cannot leave an earlier document to be shown in its place.
    QFile::remove(cCopia);
    // The tail is added as raw bytes after encoding, so the caller must supply it in the encoding
    // of the document.
    const QByteArray dati = CopiaStampa(cTestoXml) + cCoda;
    QSaveFile file(cCopia);
    // Cleared so that an error left by an earlier call is not reported as the cause here.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size() || !file.commit()) {
        // The system's cause of the call that failed; a folder bearing the
        // name is refused before any call.
        throw Errore(75, CauseErrori::File(file, errno));
    }
    return cCopia;
}

QByteArray CopiaStampa(const QString &cTestoXml)
{
    static const QRegularExpression dichiarazione(
        QStringLiteral("^\\s*<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QString codifica = dichiarazione.match(cTestoXml).captured(1).toLower();
    // A missing declaration leaves the encoding empty and also ends in UTF-8, like any encoding
    // other than the two named.
    if (codifica != QLatin1String("windows-1252") && codifica != QLatin1String("iso-8859-1"))
        return cTestoXml.toUtf8();
    QByteArray dati;
    dati.reserve(cTestoXml.size());
    const bool latino1 = codifica == QLatin1String("iso-8859-1");
    // Going by whole code points gives a character outside the basic plane one reference instead
    // of two halves. A character the encoding lacks becomes a numeric reference: the euro sign
    // under iso-8859-1 is written as "&#8364;", while "è" is the single byte E8.
    for (const char32_t c : cTestoXml.toUcs4()) {
        const int n = latino1 ? (c <= 0xFF ? int(c) : -1) : Codifiche::numeroWindows1252(c);
        if (n >= 0)
            dati += char(n);
        else
            dati += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return dati;
}

QString TestoGiaGenerata(const QDate &dDataCreazione, const QString &cProgressivoInvio)
{
    // The date and number describe the file already generated, not the one about to be made. An
    // invalid date leaves its place empty.
    return QStringLiteral(" Avvertenza!") + CrLf + QStringLiteral("La Fattura è già stata generata in data ") +
           dDataCreazione.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" con il Progressivo Invio ") +
           cProgressivoInvio + QLatin1Char('.') + CrLf +
           QStringLiteral("Se si conferma, verrà rigenerato un altro file XML con un nuovo Progressivo Invio.");
}

QString TestoInvioScartato()
{
    return QStringLiteral("Attenzione!") + CrLf + QStringLiteral("L'invio precedente è stato scartato.") + CrLf +
           QStringLiteral("CONTINUARE SOLO SE sono stati eliminati gli errori che hanno determinato lo scarto!");
}

} // namespace RegistroFE
