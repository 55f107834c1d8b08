#include "einvoice/LetturaDocumento.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/XmlSicuro.h"
#include "einvoice/mBase64SDI.h"
#include "einvoice/mCifraFirma.h"
#include "einvoice/tqGestioneStringheXML.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QFileInfo>
#include <algorithm>

#include <utility>

namespace LetturaDocumento {

namespace {

EsitoFirma g_esito = EsitoFirma::Nessuna;
QString g_letto;

const QString P7m = QStringLiteral(".P7M");

// The file of the folder whose name is nome without regard to case (the name
// as written first); "" when there is none.
QString trovaSenzaMaiuscole(const QString &cartella, const QString &nome)
{
    if (nome.isEmpty())
        return QString();
    const QFileInfo esatto(cartella + nome);
    if (esatto.isFile() && !esatto.isSymLink())
        return cartella + nome;
    QDirIterator it(cartella.isEmpty() ? QStringLiteral(".") : cartella, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(nome, Qt::CaseInsensitive) == 0)
            return cartella + it.fileName();
    }
    return QString();
}

// The blanks inside tags, from the invoice header on, go to the end of the
// text (its length stays): a blank while a tag is open, unless "xmlns"
// follows it, is taken out and the character after it is passed over
// unexamined. A tag opens at "<" not followed by "!" and closes at ">" not
// preceded by "]".
QString togliSpaziNeiTag(const QString &testo)
{
    const qsizetype inizio = testo.indexOf(QLatin1String("<FatturaElettronicaHeader"));
    if (inizio < 0)
        return testo;
    const qsizetype lunghezza = testo.size();
    QString risultato(lunghezza, Qt::Uninitialized);
    const QChar *da = testo.constData();
    QChar *a = risultato.data();
    std::copy(da, da + inizio, a);
    qsizetype scritti = inizio;
    bool inTag = false;
    bool salta = false;
    for (qsizetype j = inizio; j < lunghezza; ++j) {
        if (!inTag && !salta) {
            // Between tags only the next "<" matters: the run is copied whole.
            qsizetype prossimo = QStringView(testo).indexOf(u'<', j);
            if (prossimo < 0)
                prossimo = lunghezza;
            std::copy(da + j, da + prossimo, a + scritti);
            scritti += prossimo - j;
            j = prossimo;
            if (j >= lunghezza)
                break;
        }
        const QChar c = da[j];
        if (salta) {
            a[scritti++] = c;
            salta = false;
            continue;
        }
        if (c == u'<') {
            if (j + 1 >= lunghezza || da[j + 1] != u'!')
                inTag = true;
        } else if (c == u'>') {
            if (scritti == 0 || a[scritti - 1] != u']')
                inTag = false;
        } else if (c == u' ' && inTag && QStringView(testo).mid(j + 1, 5) != QLatin1String("xmlns")) {
            salta = true;
            continue;
        }
        a[scritti++] = c;
    }
    // The blanks taken away come back at the end: the text keeps its length.
    std::fill(a + scritti, a + lunghezza, QLatin1Char(' '));
    return risultato;
}

// The degree sign becomes a caret, and CDATA sections escaped by the sender
// become CDATA again; letters stay as they are. One pass over the text, with
// the result of replacing each pair in turn (no replacement makes another pair).
QString sostituisciSegni(const QString &testo)
{
    static const std::pair<QStringView, QStringView> coppie[] = {
        {u"°", u"^"},
        {u"&deg;", u"^"},
        {u"&lt;![CDATA[", u"<![CDATA["},
        {u"]]&gt;", u"]]>"},
    };
    QString r;
    const QStringView t(testo);
    qsizetype copiato = 0;
    for (qsizetype i = 0, n = t.size(); i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c != u'&' && c != u']' && c != u'°')
            continue;
        for (const auto &[da, a] : coppie) {
            if (!t.mid(i).startsWith(da))
                continue;
            if (r.isNull())
                r.reserve(n + n / 16);
            r.append(t.mid(copiato, i - copiato)).append(a);
            i += da.size() - 1;
            copiato = i + 1;
            break;
        }
    }
    if (r.isNull())
        return testo;
    r.append(t.mid(copiato));
    return r;
}

// Reads the whole file as a file of a shared folder; a file that is there but
// cannot be read is an error for the caller.
QByteArray leggiFile(const QString &percorso)
{
    QByteArray dati;
    QString motivo;
    if (!FileCondivisi::Leggi(percorso, XmlSicuro::LimiteDocumento, dati, &motivo))
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Impossibile leggere il documento %1: %2").arg(percorso, motivo),
                     QStringLiteral("LeggiDocumentoXml"));
    return dati;
}

// The outcome of a signature that matched its content: checked against the
// authorities of the setting, when there is one.
EsitoFirma esitoCatena(const QString &fileDer)
{
    const QString fileCA = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneCertificatiCA);
    if (fileCA.isEmpty() || !QFileInfo(fileCA).isFile())
        return EsitoFirma::NonVerificata;
    return mCifraFirma::VerificaCatenaP7m(fileDer, fileCA).riuscito ? EsitoFirma::Verificata
                                                                    : EsitoFirma::NonVerificata;
}

// The document text of the bytes of the plain file percorso (whose name
// tells a notification): decoded, cut and normalised.
QString testoDocumento(const QByteArray &contenuto, const QString &percorso)
{
    QString testo = NormalizzaCodificaXml(tqGestioneStringheXML::DecodificaTestoXml(contenuto));

    if (LetturaXml::IntestazioneFatturaXml(testo)) {
        const QString p = PrefissoElementoXml(testo, QStringLiteral("FatturaElettronica"));
        QString radice = LetturaXml::BloccoXml(testo, p + QStringLiteral("FatturaElettronica"), 1);
        if (radice.isEmpty())
            radice = LetturaXml::BloccoXml(testo, p + QStringLiteral("FatturaElettronicaSemplificata"), 1);
        testo = radice;

        testo = sostituisciSegni(testo);

        if (tqGestioneStringheXML::ContieneCaratteriSpeciali(testo)) {
            testo = tqGestioneStringheXML::PulisciCaratteriNonXml(testo);
            testo = togliSpaziNeiTag(testo);
        }
    }

    if (SiglaNotificaFile(percorso).isEmpty())
        testo = TogliFirmaXml(testo);
    return testo;
}

// The company session's door to the reading of documents.
class ServizioLetturaXml : public ServiziAzienda::LetturaXml
{
public:
    QString LeggiDocumentoXml(const QString &cFile, bool lNormalizza) override
    {
        return LetturaDocumento::LeggiDocumentoXml(cFile, lNormalizza);
    }
    QString LeggiElementoXml(const QString &cXml, const QString &cElemento) override
    {
        return ::LetturaXml::LeggiElementoXml(cXml, cElemento);
    }
};

} // namespace

void RegistraServizio()
{
    static ServizioLetturaXml servizio;
    ServiziAzienda::RegistraLetturaXml(&servizio);
}

EsitoFirma UltimoEsitoFirma()
{
    return g_esito;
}

QString UltimoFileLetto()
{
    return g_letto;
}

QString DescrizioneEsitoFirma(EsitoFirma esito)
{
    switch (esito) {
    case EsitoFirma::Verificata:
        return QStringLiteral("Firma valida, verificata con i certificati delle autorità di certificazione");
    case EsitoFirma::NonVerificata:
        return QStringLiteral("Firma integra, ma il firmatario non è stato verificato con i certificati delle "
                              "autorità di certificazione");
    case EsitoFirma::NonValida:
        return QStringLiteral("Firma non valida: il contenuto del file non corrisponde alla sua firma");
    case EsitoFirma::NonVerificabile:
        return QStringLiteral("Firma non verificabile: il file non è un file firmato integro");
    case EsitoFirma::Nessuna:
        break;
    }
    return QString();
}

QString NomeFileDaPercorso(const QString &cPercorso)
{
    const qsizetype i = qMax(cPercorso.lastIndexOf(QLatin1Char('/')), cPercorso.lastIndexOf(QLatin1Char('\\')));
    return cPercorso.mid(i + 1);
}

QString CartellaDaPercorso(const QString &cPercorso)
{
    const qsizetype i = qMax(cPercorso.lastIndexOf(QLatin1Char('/')), cPercorso.lastIndexOf(QLatin1Char('\\')));
    return cPercorso.left(i + 1);
}

QString NormalizzaCodificaXml(const QString &cTesto)
{
    QString testo = cTesto;
    testo.remove(QChar(0));
    // Only three spellings are replaced: a text without "-16" holds none.
    if (testo.contains(QLatin1String("-16"))) {
        testo.replace(QLatin1String("utf-16"), QLatin1String("utf-8"));
        testo.replace(QLatin1String("UTF-16"), QLatin1String("UTF-8"));
        testo.replace(QLatin1String("Utf-16"), QLatin1String("Utf-8"));
    }
    return testo;
}

QString SiglaNotificaFile(const QString &cPercorso)
{
    static const char *const sigle[] = {"RC", "NS", "MC", "NE", "MT", "EC", "SE", "DT", "AT"};
    // The file's own name: a folder named after a notification kind holds invoices too.
    const QString nome = NomeFileDaPercorso(cPercorso);
    for (const char *sigla : sigle) {
        const QString marcatore = QLatin1Char('_') + QLatin1String(sigla) + QLatin1Char('_');
        if (nome.contains(marcatore))
            return QLatin1String(sigla);
    }
    return QString();
}

QString PrefissoElementoXml(const QString &cXml, const QString &cNome)
{
    const qsizetype duePunti = cXml.indexOf(QLatin1Char(':') + cNome);
    if (duePunti < 0)
        return QString();
    const qsizetype apertura = duePunti > 0 ? cXml.lastIndexOf(QLatin1Char('<'), duePunti - 1) : -1;
    return cXml.mid(apertura + 1, duePunti - apertura);
}

QString TogliFirmaXml(const QString &cXml)
{
    const QString p = PrefissoElementoXml(cXml, QStringLiteral("Signature"));
    // Positions counted from 1, as the rule is written.
    const qsizetype s = cXml.indexOf(QLatin1Char('<') + p + QStringLiteral("Signature")) + 1;
    if (s <= 1)
        return cXml;
    const QString chiusura = QStringLiteral("</") + p + QStringLiteral("Signature>");
    const qsizetype e = cXml.indexOf(chiusura) + 1;
    const qsizetype l = chiusura.size();
    if (s - 1 >= e + l)
        return cXml;
    return cXml.left(s - 1) + cXml.mid(e + l - 1);
}

QString EstraiP7m(const QString &cPercorso)
{
    g_esito = EsitoFirma::Nessuna;
    const QString n = NomeFileDaPercorso(cPercorso);
    if (n.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
        return cPercorso;

    // Until openssl has taken the file apart its signature counts as not checked.
    g_esito = EsitoFirma::NonVerificabile;
    const QString temp = tqVersioni::CartellaTemp();
    const QString x = temp + n.toUpper().remove(P7m);
    QFile::remove(x);

    // A private copy in a folder of its own inside the temporary folder: the
    // Base64 test and openssl write nothing beside the signed file, which may
    // lie in a shared folder read by several PCs at once.
    const QString lavoro = temp + QStringLiteral("P7M/");
    if (!QDir().mkpath(lavoro))
        return cPercorso;
    const QString copia = lavoro + n;
    const QString tmp = copia + QStringLiteral(".TMP");
    QFile::remove(copia);
    QFile::remove(tmp);
    if (!FileCondivisi::Copia(cPercorso, copia, XmlSicuro::LimiteDocumento))
        return cPercorso;
    mBase64SDI::FileDaBase64(copia);

    const bool der = QFileInfo(tmp).size() == 0;
    const QString fileDer = der ? copia : tmp;
    const mCifraFirma::Esito estratto =
        der ? mCifraFirma::EstraiXmlDaP7m(n, lavoro, true)
            : mCifraFirma::EstraiXmlDaP7mBase64(n + QStringLiteral(".TMP"), lavoro, true);
    if (estratto.riuscito) {
        g_esito = esitoCatena(fileDer);
        if (estratto.uscita != x) {
            QFile::remove(x);
            if (!QFile::rename(estratto.uscita, x))
                QFile::remove(estratto.uscita);
        }
    } else if (estratto.codiceUscita == 4) {
        // The content does not match its signature (openssl's output is already gone).
        g_esito = EsitoFirma::NonValida;
    }
    QFile::remove(tmp);
    QFile::remove(copia);
    if (QFileInfo(x).isFile())
        return x;
    // No XML came out: the .p7m is read as it stands, which no signature vouches for.
    if (g_esito != EsitoFirma::NonValida)
        g_esito = EsitoFirma::NonVerificabile;
    return cPercorso;
}

QString LeggiDocumentoXml(const QString &cPercorso, bool lNormalizza)
{
    Q_UNUSED(lNormalizza)
    g_esito = EsitoFirma::Nessuna;
    g_letto.clear();
    if (cPercorso.isEmpty() || !QFileInfo::exists(cPercorso))
        return QString();

    QString daLeggere = cPercorso;
    if (cPercorso.endsWith(P7m, Qt::CaseInsensitive)) {
        const QString accanto =
            trovaSenzaMaiuscole(CartellaDaPercorso(cPercorso), NomeFileDaPercorso(cPercorso).chopped(4));
        if (!accanto.isEmpty()) {
            daLeggere = accanto;
        } else {
            daLeggere = EstraiP7m(cPercorso);
            if (g_esito == EsitoFirma::NonValida)
                return QString();
        }
    }

    g_letto = daLeggere;
    return testoDocumento(leggiFile(daLeggere), daLeggere);
}

QString DocumentoXmlDaByte(const QString &cPercorso, const QByteArray &contenuto)
{
    // A signed file's text is not its own bytes, and one past the cap is refused as the reading refuses it.
    if (cPercorso.endsWith(P7m, Qt::CaseInsensitive) || contenuto.size() > XmlSicuro::LimiteDocumento)
        return LeggiDocumentoXml(cPercorso, false);
    g_esito = EsitoFirma::Nessuna;
    g_letto = cPercorso;
    return testoDocumento(contenuto, cPercorso);
}

} // namespace LetturaDocumento
