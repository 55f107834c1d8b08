<?xml version="1.0" encoding="UTF-8"?>
<!-- The rendering shared by every invoice sheet shipped with the program:
     header, parties, lines, VAT summaries, payment and attachments of each
     body, in the plain HTML that the program's viewer shows (tables, fonts,
     no style sheets). The including sheet sets the variable "titolo". The
     invoice's own elements carry no namespace (only its root has one), so they
     are matched by name; the root is matched by position. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:decimal-format name="it" decimal-separator="," grouping-separator="."/>

  <!-- Amounts with Italian separators; what is no number stays as written. -->
  <xsl:template name="importo">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string(number($v)) != 'NaN'">
        <xsl:value-of select="format-number(number($v), '#.##0,00', 'it')"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Rates (VAT, withholding) as percentages with Italian separators: "22,00". -->
  <xsl:template name="aliquota">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string(number($v)) != 'NaN'">
        <xsl:value-of select="format-number(number($v), '#.##0,00', 'it')"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Quantities and prices keep up to eight decimals. -->
  <xsl:template name="numero">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string(number($v)) != 'NaN'">
        <xsl:value-of select="format-number(number($v), '#.##0,00######', 'it')"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- yyyy-mm-dd as dd/mm/yyyy. -->
  <xsl:template name="data">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string-length($v) &gt;= 10 and substring($v, 5, 1) = '-'">
        <xsl:value-of select="concat(substring($v, 9, 2), '/', substring($v, 6, 2), '/', substring($v, 1, 4))"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="/">
    <html>
      <head><title><xsl:value-of select="$titolo"/></title></head>
      <body bgcolor="#FFFFFF">
        <font face="Arial" size="2">
          <h2><xsl:value-of select="$titolo"/></h2>
          <xsl:apply-templates select="/*/FatturaElettronicaHeader"/>
          <xsl:for-each select="/*/FatturaElettronicaBody">
            <hr/>
            <xsl:if test="count(/*/FatturaElettronicaBody) &gt; 1">
              <h3>Documento <xsl:value-of select="position()"/> di <xsl:value-of select="count(/*/FatturaElettronicaBody)"/></h3>
            </xsl:if>
            <xsl:call-template name="corpo"/>
          </xsl:for-each>
        </font>
      </body>
    </html>
  </xsl:template>

  <!-- ============ Header: transmission and parties ============ -->
  <xsl:template match="FatturaElettronicaHeader">
    <table border="1" cellspacing="0" cellpadding="3" width="100%">
      <tr>
        <th bgcolor="#E0E0E0" align="left" width="50%">Cedente / Prestatore</th>
        <th bgcolor="#E0E0E0" align="left" width="50%">Cessionario / Committente</th>
      </tr>
      <tr>
        <td valign="top"><xsl:apply-templates select="CedentePrestatore"/></td>
        <td valign="top"><xsl:apply-templates select="CessionarioCommittente"/></td>
      </tr>
    </table>
    <xsl:apply-templates select="DatiTrasmissione"/>
    <xsl:if test="RappresentanteFiscale or TerzoIntermediarioOSoggettoEmittente">
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <xsl:if test="RappresentanteFiscale">
          <tr><th bgcolor="#E0E0E0" align="left">Rappresentante fiscale</th></tr>
          <tr><td><xsl:apply-templates select="RappresentanteFiscale"/></td></tr>
        </xsl:if>
        <xsl:if test="TerzoIntermediarioOSoggettoEmittente">
          <tr><th bgcolor="#E0E0E0" align="left">Terzo intermediario o soggetto emittente</th></tr>
          <tr><td><xsl:apply-templates select="TerzoIntermediarioOSoggettoEmittente"/></td></tr>
        </xsl:if>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template match="DatiTrasmissione">
    <p>
      <font size="1">
        Trasmittente: <xsl:value-of select="IdTrasmittente/IdPaese"/><xsl:value-of select="IdTrasmittente/IdCodice"/>
        - Progressivo invio: <xsl:value-of select="ProgressivoInvio"/>
        <xsl:if test="FormatoTrasmissione"> - Formato: <xsl:value-of select="FormatoTrasmissione"/></xsl:if>
        <xsl:if test="CodiceDestinatario"> - Codice destinatario: <xsl:value-of select="CodiceDestinatario"/></xsl:if>
        <xsl:if test="PECDestinatario"> - PEC destinatario: <xsl:value-of select="PECDestinatario"/></xsl:if>
      </font>
    </p>
  </xsl:template>

  <!-- A party of any kind: names, tax identifiers, address. -->
  <xsl:template match="CedentePrestatore | CessionarioCommittente | RappresentanteFiscale | TerzoIntermediarioOSoggettoEmittente">
    <b>
      <xsl:value-of select="DatiAnagrafici/Anagrafica/Denominazione | Denominazione | AltriDatiIdentificativi/Denominazione"/>
      <xsl:for-each select="DatiAnagrafici/Anagrafica/Titolo"><xsl:value-of select="."/><xsl:text> </xsl:text></xsl:for-each>
      <xsl:value-of select="DatiAnagrafici/Anagrafica/Nome | Nome | AltriDatiIdentificativi/Nome"/>
      <xsl:text> </xsl:text>
      <xsl:value-of select="DatiAnagrafici/Anagrafica/Cognome | Cognome | AltriDatiIdentificativi/Cognome"/>
    </b>
    <br/>
    <xsl:for-each select="DatiAnagrafici/IdFiscaleIVA | IdFiscaleIVA | IdentificativiFiscali/IdFiscaleIVA">
      Partita IVA: <xsl:value-of select="IdPaese"/><xsl:value-of select="IdCodice"/><br/>
    </xsl:for-each>
    <xsl:for-each select="DatiAnagrafici/CodiceFiscale | CodiceFiscale | IdentificativiFiscali/CodiceFiscale">
      Codice fiscale: <xsl:value-of select="."/><br/>
    </xsl:for-each>
    <xsl:if test="DatiAnagrafici/RegimeFiscale | RegimeFiscale">
      Regime fiscale: <xsl:value-of select="DatiAnagrafici/RegimeFiscale | RegimeFiscale"/><br/>
    </xsl:if>
    <xsl:for-each select="Sede | AltriDatiIdentificativi/Sede">
      <xsl:value-of select="Indirizzo"/>
      <xsl:if test="NumeroCivico"><xsl:text> </xsl:text><xsl:value-of select="NumeroCivico"/></xsl:if>
      <br/>
      <xsl:value-of select="CAP"/><xsl:text> </xsl:text><xsl:value-of select="Comune"/>
      <xsl:if test="Provincia"> (<xsl:value-of select="Provincia"/>)</xsl:if>
      <xsl:text> </xsl:text><xsl:value-of select="Nazione"/>
      <br/>
    </xsl:for-each>
    <xsl:if test="Contatti/Email">E-mail: <xsl:value-of select="Contatti/Email"/><br/></xsl:if>
    <xsl:if test="Contatti/Telefono">Telefono: <xsl:value-of select="Contatti/Telefono"/><br/></xsl:if>
  </xsl:template>

  <!-- ============ Body ============ -->
  <xsl:template name="corpo">
    <xsl:for-each select="DatiGenerali/DatiGeneraliDocumento">
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <tr>
          <th bgcolor="#E0E0E0" align="left">Tipo documento</th>
          <th bgcolor="#E0E0E0" align="left">Numero</th>
          <th bgcolor="#E0E0E0" align="left">Data</th>
          <th bgcolor="#E0E0E0" align="left">Divisa</th>
          <th bgcolor="#E0E0E0" align="right">Totale documento</th>
        </tr>
        <tr>
          <td><xsl:value-of select="TipoDocumento"/></td>
          <td><b><xsl:value-of select="Numero"/></b></td>
          <td><b><xsl:call-template name="data"><xsl:with-param name="v" select="Data"/></xsl:call-template></b></td>
          <td><xsl:value-of select="Divisa"/></td>
          <td align="right">
            <xsl:call-template name="importo"><xsl:with-param name="v" select="ImportoTotaleDocumento"/></xsl:call-template>
          </td>
        </tr>
      </table>
      <xsl:for-each select="Causale">
        <p>Causale: <xsl:value-of select="."/></p>
      </xsl:for-each>
      <xsl:for-each select="DatiRitenuta">
        <p>Ritenuta <xsl:value-of select="TipoRitenuta"/>: <xsl:call-template name="importo"><xsl:with-param name="v" select="ImportoRitenuta"/></xsl:call-template>
          (aliquota <xsl:call-template name="aliquota"><xsl:with-param name="v" select="AliquotaRitenuta"/></xsl:call-template>%)</p>
      </xsl:for-each>
      <xsl:for-each select="DatiBollo">
        <p>Bollo virtuale: <xsl:call-template name="importo"><xsl:with-param name="v" select="ImportoBollo"/></xsl:call-template></p>
      </xsl:for-each>
      <xsl:for-each select="DatiCassaPrevidenziale">
        <p>Cassa previdenziale <xsl:value-of select="TipoCassa"/>: <xsl:call-template name="importo"><xsl:with-param name="v" select="ImportoContributoCassa"/></xsl:call-template></p>
      </xsl:for-each>
    </xsl:for-each>
    <xsl:for-each select="DatiGenerali/DatiOrdineAcquisto | DatiGenerali/DatiContratto | DatiGenerali/DatiConvenzione | DatiGenerali/DatiFattureCollegate">
      <p><font size="1">
        <xsl:value-of select="local-name()"/>: <xsl:value-of select="IdDocumento"/>
        <xsl:if test="Data"> del <xsl:call-template name="data"><xsl:with-param name="v" select="Data"/></xsl:call-template></xsl:if>
        <xsl:if test="CodiceCUP"> - CUP <xsl:value-of select="CodiceCUP"/></xsl:if>
        <xsl:if test="CodiceCIG"> - CIG <xsl:value-of select="CodiceCIG"/></xsl:if>
      </font></p>
    </xsl:for-each>

    <!-- Lines of an ordinary invoice. -->
    <xsl:if test="DatiBeniServizi/DettaglioLinee">
      <h3>Dettaglio</h3>
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <tr>
          <th bgcolor="#E0E0E0">N.</th>
          <th bgcolor="#E0E0E0" align="left">Descrizione</th>
          <th bgcolor="#E0E0E0" align="right">Quantità</th>
          <th bgcolor="#E0E0E0" align="right">Prezzo unitario</th>
          <th bgcolor="#E0E0E0" align="right">Prezzo totale</th>
          <th bgcolor="#E0E0E0" align="right">IVA %</th>
        </tr>
        <xsl:for-each select="DatiBeniServizi/DettaglioLinee">
          <tr>
            <td align="center"><xsl:value-of select="NumeroLinea"/></td>
            <td><xsl:value-of select="Descrizione"/></td>
            <td align="right">
              <xsl:if test="Quantita"><xsl:call-template name="numero"><xsl:with-param name="v" select="Quantita"/></xsl:call-template></xsl:if>
              <xsl:if test="UnitaMisura"><xsl:text> </xsl:text><xsl:value-of select="UnitaMisura"/></xsl:if>
            </td>
            <td align="right"><xsl:call-template name="numero"><xsl:with-param name="v" select="PrezzoUnitario"/></xsl:call-template></td>
            <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="PrezzoTotale"/></xsl:call-template></td>
            <td align="right">
              <xsl:call-template name="aliquota"><xsl:with-param name="v" select="AliquotaIVA"/></xsl:call-template>
              <xsl:if test="Natura"><xsl:text> </xsl:text><xsl:value-of select="Natura"/></xsl:if>
            </td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>

    <!-- VAT summaries of an ordinary invoice. -->
    <xsl:if test="DatiBeniServizi/DatiRiepilogo">
      <h3>Riepilogo IVA</h3>
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <tr>
          <th bgcolor="#E0E0E0" align="right">Aliquota %</th>
          <th bgcolor="#E0E0E0" align="left">Natura</th>
          <th bgcolor="#E0E0E0" align="right">Imponibile</th>
          <th bgcolor="#E0E0E0" align="right">Imposta</th>
          <th bgcolor="#E0E0E0" align="left">Esigibilità</th>
          <th bgcolor="#E0E0E0" align="left">Riferimento normativo</th>
        </tr>
        <xsl:for-each select="DatiBeniServizi/DatiRiepilogo">
          <tr>
            <td align="right"><xsl:call-template name="aliquota"><xsl:with-param name="v" select="AliquotaIVA"/></xsl:call-template></td>
            <td><xsl:value-of select="Natura"/></td>
            <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="ImponibileImporto"/></xsl:call-template></td>
            <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="Imposta"/></xsl:call-template></td>
            <td><xsl:value-of select="EsigibilitaIVA"/></td>
            <td><xsl:value-of select="RiferimentoNormativo"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>

    <!-- Lines of a simplified invoice: amount with its VAT. -->
    <xsl:if test="DatiBeniServizi[Importo]">
      <h3>Dettaglio</h3>
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <tr>
          <th bgcolor="#E0E0E0" align="left">Descrizione</th>
          <th bgcolor="#E0E0E0" align="right">Importo</th>
          <th bgcolor="#E0E0E0" align="right">Imposta</th>
          <th bgcolor="#E0E0E0" align="right">IVA %</th>
        </tr>
        <xsl:for-each select="DatiBeniServizi[Importo]">
          <tr>
            <td><xsl:value-of select="Descrizione"/></td>
            <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="Importo"/></xsl:call-template></td>
            <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="DatiIVA/Imposta"/></xsl:call-template></td>
            <td align="right"><xsl:call-template name="aliquota"><xsl:with-param name="v" select="DatiIVA/Aliquota"/></xsl:call-template><xsl:if test="Natura"><xsl:text> </xsl:text><xsl:value-of select="Natura"/></xsl:if></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>

    <!-- Payment. -->
    <xsl:if test="DatiPagamento">
      <h3>Pagamento</h3>
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <tr>
          <th bgcolor="#E0E0E0" align="left">Condizioni</th>
          <th bgcolor="#E0E0E0" align="left">Modalità</th>
          <th bgcolor="#E0E0E0" align="left">Scadenza</th>
          <th bgcolor="#E0E0E0" align="right">Importo</th>
          <th bgcolor="#E0E0E0" align="left">Istituto / IBAN</th>
        </tr>
        <xsl:for-each select="DatiPagamento/DettaglioPagamento">
          <tr>
            <td><xsl:value-of select="../CondizioniPagamento"/></td>
            <td><xsl:value-of select="ModalitaPagamento"/></td>
            <td><xsl:call-template name="data"><xsl:with-param name="v" select="DataScadenzaPagamento"/></xsl:call-template></td>
            <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="ImportoPagamento"/></xsl:call-template></td>
            <td><xsl:value-of select="IstitutoFinanziario"/><xsl:text> </xsl:text><xsl:value-of select="IBAN"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>

    <!-- Attachments: names and descriptions only, never their content. -->
    <xsl:if test="Allegati">
      <h3>Allegati</h3>
      <table border="1" cellspacing="0" cellpadding="3" width="100%">
        <tr>
          <th bgcolor="#E0E0E0">N.</th>
          <th bgcolor="#E0E0E0" align="left">Nome</th>
          <th bgcolor="#E0E0E0" align="left">Formato</th>
          <th bgcolor="#E0E0E0" align="left">Descrizione</th>
        </tr>
        <xsl:for-each select="Allegati">
          <tr>
            <td align="center"><xsl:value-of select="position()"/></td>
            <td><xsl:value-of select="NomeAttachment"/>
              <xsl:if test="AlgoritmoCompressione"> (<xsl:value-of select="AlgoritmoCompressione"/>)</xsl:if></td>
            <td><xsl:value-of select="FormatoAttachment"/></td>
            <td><xsl:value-of select="DescrizioneAttachment"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
