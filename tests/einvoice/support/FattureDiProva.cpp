/*
 * Turns plain descriptions of invoices and notifications into XML files for the tests. Data goes
 * one way: a Fattura or Notifica is laid out by Testo() through Scrittore, encoded by Byte() and
 * saved by Scrivi(). Money is kept in whole cents, and totals are computed from the lines, so the
 * document agrees with itself. DiDimensione() makes an invoice of roughly a wanted size by
 * measuring the output of Byte(), and ValidaSchema() hands a written file to xmllint.
 */
#include "FattureDiProva.h"

#include "common/Codifiche.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifndef VELMORASTI_SOURCE_DIR
#error "VELMORASTI_SOURCE_DIR is needed to find the schemas"
#endif

namespace FattureDiProva {

namespace {

constexpr auto NamespaceFattura = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";

QString Escape(const QString &t)
{
    // toHtmlEscaped() handles &, <, > and the double quote but not the apostrophe. The apostrophe
    // comes second, otherwise the & of "&apos;" would be escaped again.
    return t.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

// Half away from zero, for amounts in cents times a factor.
qint64 Dividi(qint64 valore, qint64 divisore)
{
    // Integer division drops the fraction toward zero, so half the divisor is added to the
    // absolute value: 250 / 100 gives 3 and -250 / 100 gives -3. The divisor must be positive.
    const qint64 meta = divisore / 2;
    return valore >= 0 ? (valore + meta) / divisore : -((-valore + meta) / divisore);
}

qint64 TotaleLinea(const Linea &l)
{
    // Hundredths times cents are hundredths of a cent, hence the division by 100: 1.50 x 10.01 is
    // 150 x 1001 = 150150, which rounds to 1502, or 15.02.
    return Dividi(l.quantitaCentesimi * l.prezzoCentesimi, 100);
}

// VAT summary, one entry per rate and nature, in the order they appear.
QList<std::pair<std::pair<int, QString>, qint64>> Riepiloghi(const Fattura &f)
{
    QList<std::pair<std::pair<int, QString>, qint64>> r;
    for (const Linea &l : f.linee) {
        const auto chiave = std::make_pair(l.aliquota, l.natura);
        // A linear search over a list keeps the order of first appearance, which a sorted map
        // would lose. Two natures at rate 0 stay separate entries.
        auto it = std::find_if(r.begin(), r.end(), [&](const auto &v) { return v.first == chiave; });
        if (it == r.end())
            r.append({chiave, TotaleLinea(l)});
        else
            it->second += TotaleLinea(l);
    }
    return r;
}

// Writes the elements with or without indentation.
class Scrittore
{
public:
    explicit Scrittore(bool indentato) : m_indentato(indentato) {}

    // attributi is appended as it is, so it must begin with a space. The name is pushed after
    // riga(), which gives the opening tag the depth of its parent.
    void apri(const QString &nome, const QString &attributi = QString())
    {
        riga();
        m_testo += QLatin1Char('<') + nome + attributi + QLatin1Char('>');
        m_pila.append(nome);
    }
    void chiudi()
    {
        // The name leaves the stack before riga(), so the closing tag lines up with its opening
        // one. Each call needs an element still open.
        const QString nome = m_pila.takeLast();
        riga();
        m_testo += QLatin1String("</") + nome + QLatin1Char('>');
    }
    void elemento(const QString &nome, const QString &valore)
    {
        riga();
        m_testo +=
            QLatin1Char('<') + nome + QLatin1Char('>') + Escape(valore) + QLatin1String("</") + nome + QLatin1Char('>');
    }
    // Neither escapes nor breaks the line, so even in indented mode the text follows straight
    // after what came before.
    void grezzo(const QString &t) { m_testo += t; }
    QString testo() const { return m_testo; }

private:
    void riga()
    {
        // Nothing is put before the first tag: an XML declaration is allowed only at the very
        // start, and a document without one shouldn't begin with a blank line. With two elements
        // open, the new line starts with four spaces.
        if (m_indentato && !m_testo.isEmpty())
            m_testo += QLatin1Char('\n') + QString(m_pila.size() * 2, QLatin1Char(' '));
    }

    bool m_indentato;
    QString m_testo;
    // Names of the open elements, innermost last; its size is the indentation depth.
    QStringList m_pila;
};

void Indirizzo(Scrittore &s, const QString &via, const QString &cap, const QString &comune, const QString &provincia)
{
    s.apri(QStringLiteral("Sede"));
    s.elemento(QStringLiteral("Indirizzo"), via);
    s.elemento(QStringLiteral("CAP"), cap);
    s.elemento(QStringLiteral("Comune"), comune);
    s.elemento(QStringLiteral("Provincia"), provincia);
    s.elemento(QStringLiteral("Nazione"), QStringLiteral("IT"));
    s.chiudi();
}

// nome is the wrapping element, as the same pair of fields serves both IdTrasmittente and
// IdFiscaleIVA.
void IdFiscale(Scrittore &s, const QString &nome, const QString &codice)
{
    s.apri(nome);
    s.elemento(QStringLiteral("IdPaese"), QStringLiteral("IT"));
    s.elemento(QStringLiteral("IdCodice"), codice);
    s.chiudi();
}

QString Base64(const Allegato &a)
{
    const QString b = QString::fromLatin1(a.contenuto.toBase64());
    // Zero or less means a single unbroken line; otherwise each line, the last included, ends in
    // CR LF.
    if (a.caratteriPerRiga <= 0)
        return b;
    QString r;
    for (qsizetype i = 0; i < b.size(); i += a.caratteriPerRiga)
        r += b.mid(i, a.caratteriPerRiga) + QLatin1String("\r\n");
    return r;
}

QString CartellaRiferimento()
{
    return QDir::cleanPath(QStringLiteral(VELMORASTI_SOURCE_DIR "/../shared/reference/fatturapa"));
}

// The schema of that name among the copies in resources/, else in the reference folder.
QString Schema(const QString &nome)
{
    // Takes the first match in any subfolder. The fallback path isn't tested here; ValidaSchema()
    // reports a schema that doesn't exist.
    QDirIterator it(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources"), {nome}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (it.hasNext())
        return it.next();
    return CartellaRiferimento() + QLatin1Char('/') + nome;
}

// A ds:Signature with the structure the schema asks for (no real signature).
void Firma(Scrittore &s)
{
    // The ds prefix isn't declared here, so the root element must do it: both Testo() functions
    // add xmlns:ds for this.
    s.apri(QStringLiteral("ds:Signature"), QStringLiteral(" Id=\"Firma1\""));
    s.apri(QStringLiteral("ds:SignedInfo"));
    // Written raw because Scrittore has no self-closing form for an element with attributes only.
    s.grezzo(QStringLiteral("<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/"
                            "REC-xml-c14n-20010315\"/>"));
    s.grezzo(QStringLiteral("<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/"
                            "xmldsig-more#rsa-sha256\"/>"));
    s.apri(QStringLiteral("ds:Reference"), QStringLiteral(" URI=\"\""));
    s.grezzo(QStringLiteral("<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"));
    s.elemento(QStringLiteral("ds:DigestValue"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="));
    s.chiudi();
    s.chiudi();
    s.elemento(QStringLiteral("ds:SignatureValue"), QStringLiteral("AAAA"));
    s.chiudi();
}

} // namespace

QString Importo(qint64 centesimi)
{
    // The sign is handled apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05", 1234
    // gives "12.34". Quantities and rates in hundredths use the same form.
    const qint64 a = centesimi < 0 ? -centesimi : centesimi;
    return QStringLiteral("%1%2.%3")
        .arg(centesimi < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

qint64 Imponibile(const Fattura &f)
{
    qint64 t = 0;
    // Adds lines already rounded, so the sum equals that of the summary entries.
    for (const Linea &l : f.linee)
        t += TotaleLinea(l);
    return t;
}

qint64 Imposta(const Fattura &f)
{
    // Rounds once per summary entry, as DatiRiepilogo does, not per line. Two lines of 0.07 at 22%
    // give 14 x 22 = 308, so 0.03, while rounding each line would give 0.04.
    qint64 t = 0;
    for (const auto &[chiave, imponibile] : Riepiloghi(f))
        t += Dividi(imponibile * chiave.first, 100);
    return t;
}

qint64 Totale(const Fattura &f)
{
    // The stamp duty in bolloCentesimi isn't part of this total.
    return Imponibile(f) + Imposta(f);
}

QString Testo(const Fattura &f)
{
    // Apart from the format text itself, this only decides which default CodiceDestinatario is
    // used.
    const bool pa = f.formato == QLatin1String("FPA12");
    Scrittore s(f.indentato);
    // An empty dichiarazione gives one that matches codifica, "-" gives none, and other text is
    // written as it stands, so a test can declare an encoding the bytes don't have.
    if (f.dichiarazione.isEmpty())
        s.grezzo(f.codifica == Codifica::Utf8 ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                                              : QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    else if (f.dichiarazione != QLatin1String("-"))
        s.grezzo(f.dichiarazione);
    if (!f.foglioStile.isEmpty()) {
        // grezzo() doesn't break lines, so the break after the declaration is added by hand; with
        // no declaration the stylesheet instruction must open the file.
        if (f.indentato && f.dichiarazione != QLatin1String("-"))
            s.grezzo(QStringLiteral("\n"));
        s.grezzo(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(Escape(f.foglioStile)));
    }
    const QString radice = f.prefisso.isEmpty() ? QStringLiteral("FatturaElettronica")
                                                : f.prefisso + QStringLiteral(":FatturaElettronica");
    const QString ns = QString::fromLatin1(NamespaceFattura);
    QString attributi = f.prefisso.isEmpty() ? QStringLiteral(" xmlns=\"%1\"").arg(ns)
                                             : QStringLiteral(" xmlns:%1=\"%2\"").arg(f.prefisso, ns);
    if (f.firmaXml)
        attributi += QStringLiteral(" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
    attributi += QStringLiteral(" versione=\"%1\"").arg(f.formato);
    // Only the root belongs to the invoice namespace. Without a prefix the root sets it as
    // default, so header and body reset it with xmlns="", which their descendants inherit; with a
    // prefix there is nothing to reset.
    const QString figlio = f.prefisso.isEmpty() ? QStringLiteral(" xmlns=\"\"") : QString();
    s.apri(radice, attributi);

    s.apri(QStringLiteral("FatturaElettronicaHeader"), figlio);
    s.apri(QStringLiteral("DatiTrasmissione"));
    IdFiscale(s, QStringLiteral("IdTrasmittente"), f.partitaIvaCedente);
    s.elemento(QStringLiteral("ProgressivoInvio"), f.progressivoInvio);
    s.elemento(QStringLiteral("FormatoTrasmissione"), f.formato);
    s.elemento(QStringLiteral("CodiceDestinatario"), !f.codiceDestinatario.isEmpty()
                                                         ? f.codiceDestinatario
                                                         : (pa ? QStringLiteral("UFE3B2") : QStringLiteral("0000000")));
    if (!f.pecDestinatario.isEmpty())
        s.elemento(QStringLiteral("PECDestinatario"), f.pecDestinatario);
    s.chiudi();
    s.apri(QStringLiteral("CedentePrestatore"));
    s.apri(QStringLiteral("DatiAnagrafici"));
    IdFiscale(s, QStringLiteral("IdFiscaleIVA"), f.partitaIvaCedente);
    s.apri(QStringLiteral("Anagrafica"));
    s.elemento(QStringLiteral("Denominazione"), f.cedente);
    s.chiudi();
    s.elemento(QStringLiteral("RegimeFiscale"), QStringLiteral("RF01"));
    s.chiudi();
    Indirizzo(s, QStringLiteral("Via Roma 1"), QStringLiteral("47121"), QStringLiteral("Forlì"), QStringLiteral("FC"));
    s.chiudi();
    s.apri(QStringLiteral("CessionarioCommittente"));
    s.apri(QStringLiteral("DatiAnagrafici"));
    IdFiscale(s, QStringLiteral("IdFiscaleIVA"), f.partitaIvaCessionario);
    s.apri(QStringLiteral("Anagrafica"));
    s.elemento(QStringLiteral("Denominazione"), f.cessionario);
    s.chiudi();
    s.chiudi();
    Indirizzo(s, QStringLiteral("Corso Garibaldi 10"), QStringLiteral("47121"), f.comuneCessionario,
              QStringLiteral("FC"));
    s.chiudi();
    s.chiudi();

    s.apri(QStringLiteral("FatturaElettronicaBody"), figlio);
    s.apri(QStringLiteral("DatiGenerali"));
    s.apri(QStringLiteral("DatiGeneraliDocumento"));
    s.elemento(QStringLiteral("TipoDocumento"), f.tipoDocumento);
    s.elemento(QStringLiteral("Divisa"), QStringLiteral("EUR"));
    s.elemento(QStringLiteral("Data"), f.data);
    s.elemento(QStringLiteral("Numero"), f.numero);
    if (f.bolloCentesimi != 0) {
        s.apri(QStringLiteral("DatiBollo"));
        s.elemento(QStringLiteral("BolloVirtuale"), QStringLiteral("SI"));
        s.elemento(QStringLiteral("ImportoBollo"), Importo(f.bolloCentesimi));
        s.chiudi();
    }
    // Always computed from the lines; a Fattura can't carry a total that disagrees with them.
    s.elemento(QStringLiteral("ImportoTotaleDocumento"), Importo(Totale(f)));
    for (const QString &c : f.causali)
        s.elemento(QStringLiteral("Causale"), c);
    s.chiudi();
    s.chiudi();
    s.apri(QStringLiteral("DatiBeniServizi"));
    int numero = 0;
    for (const Linea &l : f.linee) {
        s.apri(QStringLiteral("DettaglioLinee"));
        s.elemento(QStringLiteral("NumeroLinea"), QString::number(++numero));
        s.elemento(QStringLiteral("Descrizione"), l.descrizione);
        s.elemento(QStringLiteral("Quantita"), Importo(l.quantitaCentesimi));
        s.elemento(QStringLiteral("PrezzoUnitario"), Importo(l.prezzoCentesimi));
        s.elemento(QStringLiteral("PrezzoTotale"), Importo(TotaleLinea(l)));
        // The rate is a whole percentage, turned into hundredths for Importo(): 22 becomes 2200
        // and then "22.00".
        s.elemento(QStringLiteral("AliquotaIVA"), Importo(qint64(l.aliquota) * 100));
        if (!l.natura.isEmpty())
            s.elemento(QStringLiteral("Natura"), l.natura);
        s.chiudi();
    }
    // Uses the same grouping and rounding as Imposta(), so these taxes add up to the one inside
    // ImportoTotaleDocumento.
    for (const auto &[chiave, imponibile] : Riepiloghi(f)) {
        s.apri(QStringLiteral("DatiRiepilogo"));
        s.elemento(QStringLiteral("AliquotaIVA"), Importo(qint64(chiave.first) * 100));
        if (!chiave.second.isEmpty())
            s.elemento(QStringLiteral("Natura"), chiave.second);
        s.elemento(QStringLiteral("ImponibileImporto"), Importo(imponibile));
        s.elemento(QStringLiteral("Imposta"), Importo(Dividi(imponibile * chiave.first, 100)));
        s.elemento(QStringLiteral("EsigibilitaIVA"), QStringLiteral("I"));
        s.chiudi();
    }
    s.chiudi();
    for (const Allegato &a : f.allegati) {
        s.apri(QStringLiteral("Allegati"));
        s.elemento(QStringLiteral("NomeAttachment"), a.nome);
        if (!a.compressione.isEmpty())
            s.elemento(QStringLiteral("AlgoritmoCompressione"), a.compressione);
        if (!a.formato.isEmpty())
            s.elemento(QStringLiteral("FormatoAttachment"), a.formato);
        if (!a.descrizione.isEmpty())
            s.elemento(QStringLiteral("DescrizioneAttachment"), a.descrizione);
        // Escaping leaves this text as it is, since neither the Base64 alphabet nor CR LF contains
        // a character it replaces.
        s.elemento(QStringLiteral("Attachment"), Base64(a));
        s.chiudi();
    }
    s.chiudi();

    // The signature is the last child of the root, so it comes after the body is closed and before
    // the root is.
    if (f.firmaXml)
        Firma(s);
    s.chiudi();
    return s.testo() + QLatin1Char('\n');
}

QByteArray Byte(const Fattura &f)
{
    const QString t = Testo(f);
    // The bytes follow codifica, whatever the declaration in the text says.
    return f.codifica == Codifica::Utf8 ? t.toUtf8() : Codifiche::aWindows1252(t);
}

bool Scrivi(const Fattura &f, const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray b = Byte(f);
    // QFile buffers its writes; flush() brings out an error, such as a full disk, that write()
    // alone may not show.
    return file.write(b) == b.size() && file.flush();
}

// The size is approximate: lines are added whole, and their length varies a little with their
// numbers.
Fattura DiDimensione(qint64 byte, int n)
{
    Fattura f;
    f.numero = QStringLiteral("FT/%1").arg(n);
    // Always five digits, wrapping at 100000: both 7 and 100007 give "00007".
    f.progressivoInvio = QStringLiteral("%1").arg(n % 100000, 5, 10, QLatin1Char('0'));
    f.cessionario = QStringLiteral("Cliente numero %1 & figli S.r.l.").arg(n);
    f.causali = {QStringLiteral("Prestazioni del mese, fattura %1").arg(n)};
    f.linee.clear();
    qint64 allegato = 0;
    if (byte > 20 * 1024) {
        // Above 20 KB about a third of the size goes into an attachment. For 30720, allegato is
        // 10240 characters, made from 7680 bytes. The line ends added to it are counted later,
        // when the invoice is measured.
        allegato = byte / 3;
        Allegato a;
        a.nome = QStringLiteral("dettaglio_%1.pdf").arg(n);
        // Base64 grows the bytes by a third.
        a.contenuto = QByteArray(allegato * 3 / 4, char('A' + n % 26));
        a.caratteriPerRiga = 76;
        f.allegati.append(a);
    }
    // Line i depends only on i and n, so the same arguments give the same invoice. Quantities run
    // from 1.00 to 4.00 in halves, and each fifth line has rate 0, with the nature that goes with
    // it.
    const auto linea = [n](qint64 i) {
        Linea l;
        l.descrizione = QStringLiteral("Prestazione %1 della fattura %2: assistenza e consulenza").arg(i + 1).arg(n);
        l.quantitaCentesimi = 100 + (i % 7) * 50;
        l.prezzoCentesimi = 1000 + (i * 37 + n) % 90000;
        l.aliquota = (i % 5 == 4) ? 0 : 22;
        if (l.aliquota == 0)
            l.natura = QStringLiteral("N2.2");
        return l;
    };
    // The size of one line, measured, and as many lines as fill the rest.
    f.linee = {linea(0), linea(1), linea(2), linea(3), linea(4)};
    const qint64 cinque = Byte(f).size();
    f.linee = {linea(0)};
    const qint64 una = Byte(f).size();
    // Four lines separate the two measures. The lower bound of 1 rules out a division by zero.
    const qint64 perLinea = std::max<qint64>(1, (cinque - una) / 4);
    // The first line is already counted in una: with una 2500, perLinea 400 and byte 10500, the
    // result is 1 + 8000 / 400 = 21 lines. A size smaller than una still gives one line.
    const qint64 linee = std::max<qint64>(1, 1 + (byte - una) / perLinea);
    for (qint64 i = 1; i < linee; ++i)
        f.linee.append(linea(i));
    return f;
}

QString Testo(const Notifica &n)
{
    Scrittore s(true);
    if (n.dichiarazione.isEmpty())
        s.grezzo(n.utf16 ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")
                         : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    else if (n.dichiarazione != QLatin1String("-"))
        s.grezzo(n.dichiarazione);
    QString radice;
    switch (n.tipo) {
    case TipoNotifica::RicevutaConsegna:
        radice = QStringLiteral("RicevutaConsegna");
        break;
    case TipoNotifica::NotificaScarto:
        radice = QStringLiteral("NotificaScarto");
        break;
    case TipoNotifica::NotificaMancataConsegna:
        radice = QStringLiteral("NotificaMancataConsegna");
        break;
    }
    // Only the root has the ns3 prefix; the children are written without a namespace. ds is
    // declared for the Firma() call near the end.
    s.apri(QStringLiteral("ns3:") + radice,
           QStringLiteral(" xmlns:ns3=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\""
                          " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" versione=\"1.0\""));
    s.elemento(QStringLiteral("IdentificativoSdI"), n.identificativoSdI);
    s.elemento(QStringLiteral("NomeFile"), n.nomeFile);
    s.elemento(QStringLiteral("DataOraRicezione"), n.dataOraRicezione);
    // The middle part depends on the type, and it has to stand between the common fields above and
    // MessageId below.
    switch (n.tipo) {
    case TipoNotifica::RicevutaConsegna:
        s.elemento(QStringLiteral("DataOraConsegna"), n.dataOraRicezione);
        s.apri(QStringLiteral("Destinatario"));
        s.elemento(QStringLiteral("Codice"), QStringLiteral("0000000"));
        s.elemento(QStringLiteral("Descrizione"), QStringLiteral("Rossi & C. S.n.c."));
        s.chiudi();
        break;
    case TipoNotifica::NotificaScarto:
        s.apri(QStringLiteral("ListaErrori"));
        s.apri(QStringLiteral("Errore"));
        s.elemento(QStringLiteral("Codice"), n.codiceErrore);
        s.elemento(QStringLiteral("Descrizione"), n.descrizioneErrore);
        s.chiudi();
        s.chiudi();
        break;
    case TipoNotifica::NotificaMancataConsegna:
        s.elemento(QStringLiteral("Descrizione"), QStringLiteral("Casella PEC piena"));
        break;
    }
    s.elemento(QStringLiteral("MessageId"), n.messageId);
    if (!n.note.isEmpty())
        s.elemento(QStringLiteral("Note"), n.note);
    Firma(s);
    s.chiudi();
    return s.testo() + QLatin1Char('\n');
}

QByteArray Byte(const Notifica &n)
{
    const QString t = Testo(n);
    if (!n.utf16)
        return t.toUtf8();
    // The byte order mark FF FE announces little-endian, so each unit goes low byte first: "<"
    // (U+003C) becomes 3C 00. A QChar is one UTF-16 unit, so surrogate pairs need no special care.
    QByteArray b("\xff\xfe", 2);
    for (QChar c : t) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

bool Scrivi(const Notifica &n, const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray b = Byte(n);
    return file.write(b) == b.size() && file.flush();
}

QString NomeFileNotifica(const Notifica &n, int progressivo)
{
    QString sigla;
    switch (n.tipo) {
    case TipoNotifica::RicevutaConsegna:
        sigla = QStringLiteral("RC");
        break;
    case TipoNotifica::NotificaScarto:
        sigla = QStringLiteral("NS");
        break;
    case TipoNotifica::NotificaMancataConsegna:
        sigla = QStringLiteral("MC");
        break;
    }
    QString base = n.nomeFile;
    // Only a final ".xml" goes, in upper or lower case: "A_00001.xml" with type RC and number 1
    // gives "A_00001_RC_001.xml", while "A_00001.xml.p7m" keeps its whole name before
    // "_RC_001.xml".
    base.chop(base.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? 4 : 0);
    return QStringLiteral("%1_%2_%3.xml").arg(base, sigla).arg(progressivo, 3, 10, QLatin1Char('0'));
}

QString SchemaFattura()
{
    return Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
}

QString SchemaMessaggi()
{
    return Schema(QStringLiteral("MessaggiTypes_v1.1.xsd"));
}

bool ValidaSchema(const QString &file, const QString &schema, QString *errori)
{
    // Returns false so that a failing step can store its message and leave in one statement.
    // errori may be null, and it isn't touched when the file is valid.
    const auto imposta = [errori](const QString &t) {
        if (errori)
            *errori = t;
        return false;
    };
    // Tested first, so that a missing schema isn't reported as an invalid document.
    if (!QFileInfo::exists(schema))
        return imposta(QStringLiteral("schema mancante: %1").arg(schema));
    QProcess p;
    // xmllint is looked up in PATH; --nonet stops it from fetching imported schemas over the
    // network, and --noout from printing the document back.
    p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file});
    if (!p.waitForStarted())
        return imposta(QStringLiteral("xmllint non parte: %1").arg(p.errorString()));
    // Two minutes at most; a process still running is killed when p is destroyed.
    if (!p.waitForFinished(120000))
        return imposta(QStringLiteral("xmllint non termina"));
    const QString uscita = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return imposta(QStringLiteral("%1 non valido:\n%2").arg(file, uscita));
    return true;
}

QString OrdineNso()
{
    QFile f(QStringLiteral(VELMORASTI_FIXTURES "/nso/OrdineNSO.xml"));
    // Returns an empty text when the fixture can't be opened, so the caller should check for that.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace FattureDiProva
