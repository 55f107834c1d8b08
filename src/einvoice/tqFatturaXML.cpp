/*
 * Works on an electronic invoice held as XML text: tells its kind, adds up its totals, and counts,
 * describes and opens its attachments. The TipoDocumento code decides which blocks are added and
 * whether the sum changes sign. An attachment passes through the temporary folder: its Base64 text
 * goes to a work file, mBase64SDI decodes that into a second one, and a copy under a cleaned name
 * is opened through the shell services. Name and content are each compared with lists of program
 * types before that copy is made.
 */
#include "einvoice/tqFatturaXML.h"

#include "common/FileCondivisi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/mBase64SDI.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "shell/ServiziShell.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QUrl>

namespace tqFatturaXML {

namespace {

// An attachment is at most as large as the document that carries it.
constexpr qint64 LimiteAllegato = 256LL * 1024 * 1024;

QString tipoDocumento(const QString &cXml)
{
    return LetturaXml::LeggiTagXml(cXml, QStringLiteral("TipoDocumento"));
}

Currency importo(const QString &blocco, const QString &tag)
{
    return tqGestioneStringhe::ConvertiImporto(LetturaXml::LeggiImportoXml(blocco, tag));
}

// Program and script types, by extension (small letters).
const QSet<QString> &estensioniEseguibili()
{
    // Built at the first call and then reused. Entries carry no dot, because EstensioneEseguibile
    // looks up only what follows it.
    static const QSet<QString> e = {
        QStringLiteral("sh"),    QStringLiteral("bash"),     QStringLiteral("csh"),     QStringLiteral("ksh"),
        QStringLiteral("zsh"),   QStringLiteral("fish"),     QStringLiteral("desktop"), QStringLiteral("run"),
        QStringLiteral("bin"),   QStringLiteral("appimage"), QStringLiteral("deb"),     QStringLiteral("rpm"),
        QStringLiteral("snap"),  QStringLiteral("flatpak"),  QStringLiteral("exe"),     QStringLiteral("com"),
        QStringLiteral("bat"),   QStringLiteral("cmd"),      QStringLiteral("msi"),     QStringLiteral("scr"),
        QStringLiteral("pif"),   QStringLiteral("cpl"),      QStringLiteral("msc"),     QStringLiteral("lnk"),
        QStringLiteral("reg"),   QStringLiteral("hta"),      QStringLiteral("vbs"),     QStringLiteral("vbe"),
        QStringLiteral("js"),    QStringLiteral("jse"),      QStringLiteral("mjs"),     QStringLiteral("wsf"),
        QStringLiteral("wsh"),   QStringLiteral("ps1"),      QStringLiteral("psm1"),    QStringLiteral("jar"),
        QStringLiteral("jnlp"),  QStringLiteral("py"),       QStringLiteral("pyc"),     QStringLiteral("pl"),
        QStringLiteral("rb"),    QStringLiteral("php"),      QStringLiteral("so"),      QStringLiteral("dll"),
        QStringLiteral("elf"),   QStringLiteral("apk"),      QStringLiteral("app"),     QStringLiteral("command"),
        QStringLiteral("dylib"), QStringLiteral("out"),      QStringLiteral("x86_64"),  QStringLiteral("applescript"),
    };
    return e;
}

// Contents that run: executables, libraries, scripts, launchers, Java archives.
bool contenutoEseguibile(const QString &percorso)
{
    // MatchContent looks at the bytes alone, so the ".TMP" name of the decoded file plays no part.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(percorso, QMimeDatabase::MatchContent);
    static const char *const eseguibili[] = {
        "application/x-executable",
        "application/x-sharedlib",
        "application/x-pie-executable",
        "application/x-shellscript",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/x-msdownload",
        "application/java-archive",
        "application/x-java-archive",
        "application/javascript",
        "text/javascript",
        "application/x-perl",
        "text/x-python",
        "application/x-python",
        "application/x-ruby",
        "application/x-php",
        "application/x-msi",
        "application/x-ms-shortcut",
        "application/x-mach-binary",
        "application/vnd.microsoft.portable-executable",
    };
    // inherits is also true for types derived from a listed one and for its aliases, which a plain
    // comparison of names would miss.
    for (const char *t : eseguibili)
        if (tipo.inherits(QLatin1String(t)))
            return true;
    return false;
}

} // namespace

// TD08 is true both here and in FatturaSemplificataXml, so its total is read from the simplified
// blocks and then negated.
bool NotaCreditoXml(const QString &cXml)
{
    const QString t = tipoDocumento(cXml);
    return t == QLatin1String("TD04") || t == QLatin1String("TD08");
}

bool FatturaSemplificataXml(const QString &cXml)
{
    const QString t = tipoDocumento(cXml);
    return t == QLatin1String("TD07") || t == QLatin1String("TD08") || t == QLatin1String("TD09");
}

// nTipo 0 gives the total with tax, 1 without tax, 2 the tax alone; other values give an untouched
// Currency. An ordinary block has the taxable amount, a simplified one the amount with tax: 100
// and 22, or 122 and 22, both give 122, 100 and 22. With TD04 the first becomes -122.
Currency TotaliFatturaXml(const QString &cXml, int nTipo)
{
    Currency totale;
    if (nTipo < 0 || nTipo > 2)
        return totale;
    const bool semplificata = FatturaSemplificataXml(cXml);
    const QString elemento = semplificata ? QStringLiteral("DatiBeniServizi") : QStringLiteral("DatiRiepilogo");
    // The blocks are walked one after the other, each search starting just
    // inside the end tag of the block before, over the one text: nothing is
    // copied but the block itself, so the walk is linear in the text's length.
    // A block starts at the first start tag from there and ends at the first
    // end tag from there; the walk stops at the first missing tag or at an end
    // tag before its start tag.
    const QString apertura = QLatin1Char('<') + elemento;
    const QString chiusura = QStringLiteral("</") + elemento + QLatin1Char('>');
    for (qsizetype da = 0;;) {
        const qsizetype inizio = cXml.indexOf(apertura, da);
        if (inizio < 0)
            break;
        const qsizetype fine = cXml.indexOf(chiusura, da);
        if (fine < 0 || fine < inizio)
            break;
        const QString blocco = cXml.mid(inizio, fine + chiusura.size() - inizio);
        if (semplificata) {
            const Currency imp = importo(blocco, QStringLiteral("Importo"));
            const Currency imposta = importo(blocco, QStringLiteral("Imposta"));
            totale += nTipo == 0 ? imp : nTipo == 1 ? imp - imposta : imposta;
        } else {
            const Currency imponibile = importo(blocco, QStringLiteral("ImponibileImporto"));
            const Currency imposta = importo(blocco, QStringLiteral("Imposta"));
            totale += nTipo == 0 ? imponibile + imposta : nTipo == 1 ? imponibile : imposta;
        }
        // Moves past the "</" of the end tag just used, so the next search cannot find that same
        // tag again.
        da = fine + 3;
    }
    return NotaCreditoXml(cXml) ? -totale : totale;
}

QString DescrizioneAllegatoXml(const QString &cXml, int nAllegato)
{
    const QString blocco = LetturaXml::BloccoXml(cXml, QStringLiteral("Allegati"), nAllegato);
    return LetturaXml::LeggiTagXml(blocco, QStringLiteral("DescrizioneAttachment")) + QStringLiteral(" (") +
           LetturaXml::LeggiTagXml(blocco, QStringLiteral("NomeAttachment")) + QLatin1Char(')');
}

// The "<" right before the word keeps "<NomeAttachment>" and "<DescrizioneAttachment>" out of the
// count.
int ContaAllegatiXml(const QString &cXml)
{
    return int(cXml.count(QLatin1String("<Attachment>")));
}

// Both parts are cleaned in the same way before they are joined: "dati.xml" with "ZIP" gives
// "dati.xml.ZIP" if NomeFileValido leaves them as they are. The cut to 200 comes last and may take
// off the extension, so an extension check belongs on the returned name.
QString NomeFileAllegato(const QString &cNome, const QString &cCompressione)
{
    auto pulito = [](const QString &t) {
        QString n = tqGestioneStringheXML::NomeFileValido(t);
        n.remove(QChar(0));
        n = n.trimmed();
        // One pass is not enough: "...." becomes ".." and only then ".". The loop after it drops
        // leading dots, so ".profile" becomes "profile" and is not a hidden file.
        while (n.contains(QLatin1String("..")))
            n.replace(QLatin1String(".."), QLatin1String("."));
        while (n.startsWith(QLatin1Char('.')))
            n.remove(0, 1);
        return n;
    };
    QString nome = pulito(cNome);
    if (nome.isEmpty())
        nome = QStringLiteral("Allegato");
    const QString compressione = pulito(cCompressione);
    if (!compressione.isEmpty())
        nome += QLatin1Char('.') + compressione;
    return nome.left(200);
}

bool EstensioneEseguibile(const QString &cNome)
{
    // ApriAllegatoXml passes a full path. When only a folder has a dot, as in "/x.y/file", the
    // text looked up is "y/file", which matches no entry.
    const qsizetype punto = cNome.lastIndexOf(QLatin1Char('.'));
    if (punto < 0)
        return false;
    return estensioniEseguibili().contains(cNome.mid(punto + 1).trimmed().toLower());
}

// Returns the path of the copy, or "" when it stops earlier. The result of the opening itself is
// dropped, so a path means that the copy was made, not that a program showed it.
QString ApriAllegatoXml(const QString &cXml, int nAllegato)
{
    const QString blocco = LetturaXml::BloccoXml(cXml, QStringLiteral("Allegati"), nAllegato);
    const QString nome = LetturaXml::LeggiTagXml(blocco, QStringLiteral("NomeAttachment"));
    const QString compressione = LetturaXml::LeggiTagXml(blocco, QStringLiteral("AlgoritmoCompressione"));

    const QString cartella = tqVersioni::CartellaTemp();
    const QString lavoro = cartella + QStringLiteral("Allegato");
    const QString decodificato = lavoro + QStringLiteral(".TMP");
    // The work names are the same at each call. FileDaBase64 writes nothing when it cannot open
    // its input, and the decoded file of an earlier attachment would then be taken for this one.
    FileCondivisi::RimuoviTutto(lavoro);
    FileCondivisi::RimuoviTutto(decodificato);

    QString contenuto = LetturaXml::BloccoXml(blocco, QStringLiteral("Attachment"), 1);
    contenuto.remove(QLatin1String("<Attachment>"));
    contenuto.remove(QLatin1String("</Attachment>"));
    const QString destinazione = cartella + NomeFileAllegato(nome, compressione);

    if (contenuto.trimmed().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Allegato non presente!"), tqSistema::vbInformation, QString());
        return QString();
    }
    const QString rifiuto = QStringLiteral("L'allegato \"%1\" è un programma o uno script: per sicurezza non viene "
                                           "aperto.");
    if (EstensioneEseguibile(destinazione)) {
        tqSistema::Messaggio(rifiuto.arg(nome), tqSistema::vbExclamation, QString());
        return QString();
    }
    if (!tqGestioneStringheXML::ScriviFileTesto(lavoro, contenuto, false))
        return QString();
    // Writes to lavoro + ".TMP", the path decodificato must match. The content check can only
    // follow this step, since lavoro holds just the Base64 text.
    mBase64SDI::FileDaBase64(lavoro);
    if (contenutoEseguibile(decodificato)) {
        // Removed before the message, so the decoded program does not stay on disk while the user
        // reads it.
        FileCondivisi::RimuoviTutto(decodificato);
        tqSistema::Messaggio(rifiuto.arg(nome), tqSistema::vbExclamation, QString());
        return QString();
    }
    QString motivo;
    if (!FileCondivisi::Copia(decodificato, destinazione, LimiteAllegato, &motivo)) {
        tqSistema::Messaggio(motivo + QStringLiteral(" (File già aperto!)"), tqSistema::vbCritical, QString());
        return QString();
    }
    // Leaves no execute permission and no access for group or others; it has to be set before the
    // file is opened.
    QFile::setPermissions(destinazione, QFile::ReadOwner | QFile::WriteOwner);
    (void)MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(destinazione));
    return destinazione;
}

} // namespace tqFatturaXML
