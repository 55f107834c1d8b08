#include "einvoice/RendiXml.h"

#include "common/Codifiche.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "einvoice/CauseXml.h"
#include "einvoice/XmlSicuro.h"
#include "einvoice/tqGestioneStringheXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace RendiXml {

namespace {

// A shown document is read under the cap of the safe parse; a stylesheet is small.
constexpr qint64 LimiteDocumento = XmlSicuro::LimiteDocumento;
constexpr qint64 LimiteFoglio = FileCondivisi::LimitePagina;

// Parser options of every document and sheet: no network, no entity
// substitution, no external DTD, no attribute defaults from a DTD.
constexpr int OpzioniParse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

const QString IndirizzoPredefinitoAssoSoftware =
    QStringLiteral("https://www.assosoftware.it/allegati/assoinvoice/FoglioStileAssoSoftware.xsl");
const QString IndirizzoPredefinitoNSO =
    QStringLiteral("https://www.fatturapa.gov.it/export/documenti/nso/OrdineNSO.xsl");

QString cartellaProgramma()
{
    QString c = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma);
    if (c.isEmpty())
        c = QCoreApplication::applicationDirPath();
    return QDir(c).canonicalPath();
}

QString escapeHtml(const QString &t)
{
    return t.toHtmlEscaped();
}

// What libxml2 and libxslt report while one rendering runs. Every report
// fails the rendering; the user reads where in the sheet and why, in
// Italian, from what the libraries say in their fields (the place that
// libxslt names, a structured error of libxml2, a refusal of our own
// checks); their English goes to the log only.
struct RaccoltaErrori
{
    int segnalazioni = 0;
    int riga = 0;     // the first place of the sheet that libxslt names
    QString elemento; // and its element
    QString causa;    // the first cause, in Italian
    QString inglese;  // the libraries' text of the line under way, for the log

    QString dettaglio() const
    {
        QStringList posto;
        if (riga > 0)
            posto << QStringLiteral("riga %1").arg(riga);
        if (!elemento.isEmpty())
            posto << QStringLiteral("elemento «%1»").arg(elemento);
        QString t = posto.join(QStringLiteral(", "));
        if (!causa.isEmpty())
            t = t.isEmpty() ? causa : t + QStringLiteral(": ") + causa;
        return t.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(t);
    }
};
RaccoltaErrori *raccoltaAttiva = nullptr;

// A cause that our own checks give (a file refused, a sheet that cannot be read).
void causa(const QString &testo)
{
    if (raccoltaAttiva == nullptr)
        return;
    ++raccoltaAttiva->segnalazioni;
    if (raccoltaAttiva->causa.isEmpty())
        raccoltaAttiva->causa = testo;
}

void erroreStrutturato(void *, xmlError *errore)
{
    if (raccoltaAttiva == nullptr || errore == nullptr)
        return;
    // DaErrore logs libxml2's text of a report it has no sentence for.
    causa(CauseXml::DaErrore(*errore).descrizione);
}

// libxslt names the place of a fault in the sheet in one of these forms
// before its text (its error context): the line and the element are read
// from the arguments.
void leggiPosto(const char *formato, va_list argomenti)
{
    const char *const conRigaEdElemento = "%s: file %s line %d element %s\n";
    const char *const conElemento = "%s: file %s element %s\n";
    const char *const conRiga = "%s: file %s line %d\n";
    const char *const soloElemento = "%s: element %s\n";
    int riga = 0;
    const char *elemento = nullptr;
    if (qstrcmp(formato, conRigaEdElemento) == 0) {
        va_arg(argomenti, const char *);
        va_arg(argomenti, const char *);
        riga = va_arg(argomenti, int);
        elemento = va_arg(argomenti, const char *);
    } else if (qstrcmp(formato, conElemento) == 0) {
        va_arg(argomenti, const char *);
        va_arg(argomenti, const char *);
        elemento = va_arg(argomenti, const char *);
    } else if (qstrcmp(formato, conRiga) == 0) {
        va_arg(argomenti, const char *);
        va_arg(argomenti, const char *);
        riga = va_arg(argomenti, int);
    } else if (qstrcmp(formato, soloElemento) == 0) {
        va_arg(argomenti, const char *);
        elemento = va_arg(argomenti, const char *);
    } else {
        return;
    }
    if (raccoltaAttiva->riga == 0 && raccoltaAttiva->elemento.isEmpty()) {
        raccoltaAttiva->riga = riga;
        raccoltaAttiva->elemento = QString::fromUtf8(elemento ? elemento : "");
    }
}

// Writes the libraries' text to the log, a line at a time.
void registra(const QString &testo)
{
    raccoltaAttiva->inglese += testo;
    qsizetype fine;
    while ((fine = raccoltaAttiva->inglese.indexOf(QLatin1Char('\n'))) >= 0) {
        const QString riga = raccoltaAttiva->inglese.left(fine).trimmed();
        raccoltaAttiva->inglese.remove(0, fine + 1);
        if (!riga.isEmpty())
            qWarning("libxslt: %s", qUtf8Printable(riga));
    }
}

__attribute__((format(printf, 2, 3))) void erroreGenerico(void *, const char *formato, ...)
{
    if (raccoltaAttiva == nullptr || formato == nullptr)
        return;
    ++raccoltaAttiva->segnalazioni;
    va_list argomenti;
    va_start(argomenti, formato);
    va_list copia;
    va_copy(copia, argomenti);
    leggiPosto(formato, copia);
    va_end(copia);
    char testo[1024];
    std::vsnprintf(testo, sizeof testo, formato, argomenti);
    va_end(argomenti);
    registra(QString::fromUtf8(testo));
}

// A DOCTYPE (and with it any entity declaration) is refused before parsing,
// also when the bytes are UTF-16.
bool dichiaraDoctype(const QByteArray &dati)
{
    QByteArray senzaNul = dati;
    senzaNul.replace('\0', QByteArray());
    return senzaNul.contains("<!DOCTYPE") || senzaNul.contains("<!doctype") ||
           senzaNul.toUpper().contains("<!DOCTYPE") || senzaNul.toUpper().contains("<!ENTITY");
}

// The encoding to impose: none when the file has a byte-order mark or an XML
// declaration naming its encoding, or when its bytes are sound UTF-8 (an
// invoice read whole has lost its declaration, and is written back in UTF-8
// by some callers); Windows-1252 otherwise, as the program writes its pages.
const char *codificaImposta(const QByteArray &dati)
{
    if (dati.startsWith("\xEF\xBB\xBF") || dati.startsWith("\xFF\xFE") || dati.startsWith("\xFE\xFF"))
        return nullptr;
    if (dati.startsWith("<?xml")) {
        const qsizetype fine = dati.indexOf("?>");
        if (fine > 0 && dati.left(fine).contains("encoding"))
            return nullptr;
    }
    if (tqGestioneStringheXML::Utf8Valido(dati))
        return nullptr;
    return "windows-1252";
}

// The first fault of one parse of a sheet; a report made while a rendering
// runs counts for it too.
void primoErrore(void *dati, xmlError *errore)
{
    auto *contesto = static_cast<xmlParserCtxtPtr>(dati);
    auto *primo = static_cast<XmlSicuro::Difetto *>(contesto->_private);
    if (errore == nullptr || errore->level < XML_ERR_ERROR)
        return;
    if (primo && primo->descrizione.isEmpty())
        *primo = CauseXml::DaErrore(*errore);
    if (raccoltaAttiva)
        ++raccoltaAttiva->segnalazioni;
}

// Parses a stylesheet of the program folder under the same rules as the
// documents (a DOCTYPE is refused); dict, when given, becomes the parser's
// dictionary (libxslt wants included sheets in the one of their sheet).
xmlDoc *parseSicuro(const QByteArray &dati, const QByteArray &url, xmlDict *dict, QString &motivo)
{
    if (dichiaraDoctype(dati)) {
        motivo = QStringLiteral("il file contiene una dichiarazione DOCTYPE o di entità, che non viene accettata");
        return nullptr;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        motivo = QStringLiteral("memoria insufficiente");
        return nullptr;
    }
    if (dict && ctxt->dict) {
        xmlDictFree(ctxt->dict);
        ctxt->dict = dict;
        xmlDictReference(dict);
    }
    XmlSicuro::Difetto primo;
    ctxt->_private = &primo;
    ctxt->sax->serror = primoErrore;
    xmlDoc *doc = xmlCtxtReadMemory(ctxt, dati.constData(), int(dati.size()), url.isEmpty() ? nullptr : url.constData(),
                                    codificaImposta(dati), OpzioniParse);
    if (!doc) {
        motivo = QStringLiteral("il file non è un documento XML valido");
        if (!primo.descrizione.isEmpty())
            motivo += QStringLiteral(" (riga %1: %2)").arg(primo.riga).arg(primo.descrizione);
    } else if (doc->intSubset || doc->extSubset) {
        motivo = QStringLiteral("il file contiene una dichiarazione DOCTYPE, che non viene accettata");
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

// Whether the document is a stylesheet: its root an xsl:stylesheet or
// xsl:transform, or a literal result element that carries xsl:version.
bool eFoglioDiStile(xmlDoc *doc)
{
    const xmlNode *radice = xmlDocGetRootElement(doc);
    if (radice == nullptr)
        return false;
    const xmlChar *xsl = reinterpret_cast<const xmlChar *>("http://www.w3.org/1999/XSL/Transform");
    if (radice->ns && xmlStrEqual(radice->ns->href, xsl))
        return xmlStrEqual(radice->name, reinterpret_cast<const xmlChar *>("stylesheet")) ||
               xmlStrEqual(radice->name, reinterpret_cast<const xmlChar *>("transform"));
    return xmlHasNsProp(radice, reinterpret_cast<const xmlChar *>("version"), xsl) != nullptr;
}

// A path or file: address, made absolute against the program folder; "" for
// anything that is not a local file.
QString percorsoLocale(const QString &riferimento)
{
    QString r = riferimento.trimmed();
    if (r.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl u(r);
        if (!u.isLocalFile() || !u.host().isEmpty())
            return QString();
        r = u.toLocalFile();
    } else if (r.contains(QLatin1String("://")) || r.startsWith(QLatin1String("//"))) {
        return QString();
    }
    if (r.isEmpty())
        return QString();
    return QDir::isAbsolutePath(r) ? r : QDir(cartellaProgramma()).filePath(r);
}

// The file, when it is a regular file (not a link) lying directly in the program folder.
QString nelProgramma(const QString &percorso)
{
    const QFileInfo fi(percorso);
    if (fi.isSymLink() || !fi.isFile())
        return QString();
    const QString canonico = fi.canonicalFilePath();
    if (canonico.isEmpty() || QFileInfo(canonico).absolutePath() != cartellaProgramma())
        return QString();
    return canonico;
}

// Reading a file from a sheet (document(), includes) is allowed only within the program folder.
int controlloLettura(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *valore)
{
    const QString p = percorsoLocale(QString::fromUtf8(valore));
    if (!p.isEmpty() && !nelProgramma(p).isEmpty())
        return 1;
    causa(QStringLiteral("la lettura di un file fuori dalla cartella del programma non è consentita"));
    return 0;
}

// What a sheet may never do: write files, make folders, reach the network.
int scritturaVietata(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *)
{
    causa(QStringLiteral("la scrittura di file non è consentita"));
    return 0;
}
int cartellaVietata(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *)
{
    causa(QStringLiteral("la creazione di cartelle non è consentita"));
    return 0;
}
int reteVietata(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *)
{
    causa(QStringLiteral("l'accesso alla rete non è consentito"));
    return 0;
}

// Loader of included sheets and of document(): only files of the program
// folder, parsed under the safe options.
xmlDocPtr caricatore(const xmlChar *uri, xmlDictPtr dict, int, void *, xsltLoadType)
{
    const QString p = nelProgramma(percorsoLocale(QString::fromUtf8(reinterpret_cast<const char *>(uri))));
    if (p.isEmpty()) {
        causa(QStringLiteral("riferimento a un file esterno alla cartella del programma"));
        return nullptr;
    }
    QByteArray dati;
    QString motivo;
    if (!FileCondivisi::Leggi(p, LimiteFoglio, dati, &motivo)) {
        causa(motivo);
        return nullptr;
    }
    xmlDoc *doc = parseSicuro(dati, QFile::encodeName(p), dict, motivo);
    if (!doc)
        causa(QStringLiteral("%1: %2").arg(QFileInfo(p).fileName(), motivo));
    return doc;
}

// The security preferences of one rendering: no writing, no folders, no network.
xsltSecurityPrefsPtr nuovePreferenze()
{
    xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, scritturaVietata);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, cartellaVietata);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, reteVietata);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, reteVietata);
    xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_FILE, controlloLettura);
    return p;
}

// Puts the process-wide hooks of libxml2 and libxslt in place for one
// rendering and takes them away after it.
class Ambiente
{
public:
    Ambiente()
    {
        raccoltaAttiva = &raccolta;
        xmlSetStructuredErrorFunc(nullptr, erroreStrutturato);
        xmlSetGenericErrorFunc(nullptr, erroreGenerico);
        xsltSetGenericErrorFunc(nullptr, erroreGenerico);
        xsltSetLoaderFunc(caricatore);
        preferenze = nuovePreferenze();
        precedenti = xsltGetDefaultSecurityPrefs();
        xsltSetDefaultSecurityPrefs(preferenze);
    }
    ~Ambiente()
    {
        registra(QStringLiteral("\n"));
        xsltSetDefaultSecurityPrefs(precedenti);
        xsltFreeSecurityPrefs(preferenze);
        xsltSetLoaderFunc(nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        raccoltaAttiva = nullptr;
    }
    Ambiente(const Ambiente &) = delete;
    Ambiente &operator=(const Ambiente &) = delete;

    RaccoltaErrori raccolta;
    xsltSecurityPrefsPtr preferenze = nullptr;
    xsltSecurityPrefsPtr precedenti = nullptr;
};

// The href of the first xml-stylesheet instruction at the top of the document,
// before or after the root; "" with trovato false when there is none.
QString riferimentoFoglio(xmlDoc *doc, bool &trovato)
{
    trovato = false;
    for (xmlNode *n = doc->children; n; n = n->next) {
        if (n->type != XML_PI_NODE || !n->name ||
            QByteArray(reinterpret_cast<const char *>(n->name)) != "xml-stylesheet")
            continue;
        trovato = true;
        const QString c = QString::fromUtf8(reinterpret_cast<const char *>(n->content));
        const qsizetype h = c.indexOf(QLatin1String("href"));
        if (h < 0)
            return QString();
        qsizetype i = c.indexOf(QLatin1Char('='), h);
        if (i < 0)
            return QString();
        ++i;
        while (i < c.size() && c.at(i).isSpace())
            ++i;
        if (i >= c.size())
            return QString();
        const QChar q = c.at(i);
        if (q != QLatin1Char('"') && q != QLatin1Char('\''))
            return QString();
        const qsizetype f = c.indexOf(q, i + 1);
        return f < 0 ? QString() : c.mid(i + 1, f - i - 1);
    }
    return QString();
}

QString decodificaRisultato(const xmlChar *buf, int len, const char *codifica)
{
    const QByteArray b(reinterpret_cast<const char *>(buf), len);
    if (codifica) {
        QStringDecoder d(codifica);
        if (d.isValid())
            return d.decode(b);
    }
    return QString::fromUtf8(b);
}

} // namespace

QString IndirizzoFoglioAssoSoftware()
{
    const QString v = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneFoglioAssoSoftware);
    return v.isEmpty() ? IndirizzoPredefinitoAssoSoftware : v;
}

QString IndirizzoFoglioNSO()
{
    const QString v = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneFoglioNSO);
    return v.isEmpty() ? IndirizzoPredefinitoNSO : v;
}

QString FoglioLocale(const QString &href, QString *motivo)
{
    const QString h = href.trimmed();
    QString locale;
    if (h.isEmpty()) {
        if (motivo)
            *motivo = QStringLiteral("il documento non indica il proprio foglio di stile");
        return QString();
    }
    if (h.compare(IndirizzoFoglioAssoSoftware(), Qt::CaseInsensitive) == 0)
        locale = QDir(cartellaProgramma()).filePath(FoglioLocaleAssoSoftware);
    else if (h.compare(IndirizzoFoglioNSO(), Qt::CaseInsensitive) == 0)
        locale = QDir(cartellaProgramma()).filePath(FoglioLocaleNSO);
    else
        locale = percorsoLocale(h);
    if (locale.isEmpty()) {
        if (motivo)
            *motivo =
                QStringLiteral("il foglio di stile \"%1\" si trova in rete: non viene scaricato né applicato").arg(h);
        return QString();
    }
    const QString p = nelProgramma(locale);
    if (p.isEmpty() && motivo)
        *motivo = QStringLiteral("il foglio di stile \"%1\" non è tra quelli forniti con il programma").arg(h);
    return p;
}

QString PaginaErrore(const QString &motivo)
{
    return QStringLiteral("<html><body><h3>Impossibile visualizzare il documento</h3><p>%1.</p></body></html>")
        .arg(escapeHtml(motivo.left(1).toUpper() + motivo.mid(1)));
}

bool RendiXmlInMemoria(const QByteArray &dati, QString &html)
{
    QString motivo;
    // The document goes through the program's one safe parse; bytes without a
    // declared encoding are UTF-8 when sound UTF-8, else Windows-1252, as the
    // program writes them.
    QList<XmlSicuro::Difetto> difetti;
    const QByteArray utf8 = codificaImposta(dati) ? Codifiche::daWindows1252(dati).toUtf8() : dati;
    XmlSicuro::Documento doc = XmlSicuro::Analizza(utf8, difetti);
    if (!doc) {
        html = PaginaErrore(QStringLiteral("il file non è un documento XML leggibile: ") +
                            XmlSicuro::Testi(difetti).join(QStringLiteral("; ")));
        return false;
    }
    Ambiente ambiente;
    bool trovato = false;
    const QString href = riferimentoFoglio(doc.get(), trovato);
    if (!trovato) {
        // A document without a stylesheet shows as its text.
        xmlChar *buf = nullptr;
        int len = 0;
        xmlDocDumpFormatMemoryEnc(doc.get(), &buf, &len, "UTF-8", 1);
        html = QStringLiteral("<html><body><pre>%1</pre></body></html>")
                   .arg(escapeHtml(QString::fromUtf8(reinterpret_cast<const char *>(buf), len)));
        xmlFree(buf);
        return true;
    }
    const QString foglio = FoglioLocale(href, &motivo);
    if (foglio.isEmpty()) {
        html = PaginaErrore(motivo);
        return false;
    }
    QByteArray datiFoglio;
    if (!FileCondivisi::Leggi(foglio, LimiteFoglio, datiFoglio, &motivo)) {
        html = PaginaErrore(motivo);
        return false;
    }
    xmlDoc *docFoglio = parseSicuro(datiFoglio, QFile::encodeName(foglio), nullptr, motivo);
    if (!docFoglio) {
        html = PaginaErrore(QStringLiteral("foglio di stile %1: %2").arg(QFileInfo(foglio).fileName(), motivo));
        return false;
    }
    if (!eFoglioDiStile(docFoglio)) {
        xmlFreeDoc(docFoglio);
        html =
            PaginaErrore(QStringLiteral("il file %1 non è un foglio di stile XSLT").arg(QFileInfo(foglio).fileName()));
        return false;
    }
    xsltStylesheetPtr stile = xsltParseStylesheetDoc(docFoglio);
    if (!stile || stile->errors > 0) {
        if (stile)
            xsltFreeStylesheet(stile);
        else
            xmlFreeDoc(docFoglio);
        html = PaginaErrore(QStringLiteral("il foglio di stile %1 non è valido%2")
                                .arg(QFileInfo(foglio).fileName(), ambiente.raccolta.dettaglio()));
        return false;
    }
    xsltTransformContextPtr ctxt = xsltNewTransformContext(stile, doc.get());
    bool esito = false;
    if (ctxt && xsltSetCtxtSecurityPrefs(ambiente.preferenze, ctxt) == 0) {
        xmlDoc *risultato = xsltApplyStylesheetUser(stile, doc.get(), nullptr, nullptr, nullptr, ctxt);
        if (risultato && ctxt->state == XSLT_STATE_OK && ambiente.raccolta.segnalazioni == 0) {
            xmlChar *buf = nullptr;
            int len = 0;
            if (xsltSaveResultToString(&buf, &len, risultato, stile) == 0) {
                html = decodificaRisultato(buf, len, reinterpret_cast<const char *>(stile->encoding));
                esito = true;
            }
            xmlFree(buf);
        }
        xmlFreeDoc(risultato);
    }
    if (ctxt)
        xsltFreeTransformContext(ctxt);
    xsltFreeStylesheet(stile);
    if (!esito)
        html = PaginaErrore(QStringLiteral("il foglio di stile %1 ha tentato un'operazione non consentita o non è "
                                           "riuscito a trasformare il documento%2")
                                .arg(QFileInfo(foglio).fileName(), ambiente.raccolta.dettaglio()));
    return esito;
}

bool RendiFile(const QString &percorso, QString &html)
{
    QByteArray dati;
    QString motivo;
    if (!FileCondivisi::Leggi(percorso, LimiteDocumento, dati, &motivo)) {
        html = PaginaErrore(motivo);
        return false;
    }
    if (percorso.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return RendiXmlInMemoria(dati, html);
    // An HTML page written by the program: Windows-1252 unless it says UTF-8.
    if (dati.startsWith("\xEF\xBB\xBF") || dati.left(2048).toLower().contains("charset=utf-8"))
        html = QString::fromUtf8(dati);
    else
        html = Codifiche::daWindows1252(dati);
    return true;
}

bool MostraFile(QTextBrowser *browser, const QString &percorso)
{
    QString html;
    const bool esito = RendiFile(percorso, html);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({});
    browser->setHtml(html);
    return esito;
}

} // namespace RendiXml
